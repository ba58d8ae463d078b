/*
 * Builds the two kinds of request failure, with and without an answer, and classifies them by
 * status for callers deciding what became of a write.
 */
#include "core/network/api_error.h"

ApiError::ApiError(QString detail)
    : std::runtime_error("No se pudo conectar con el servidor"), detail_(std::move(detail)) {}

// The order matters: the base reads the parameter before it is moved, and the other two members
// read response_, which is declared, and so initialised, first.
ApiError::ApiError(ApiResponse response)
    : std::runtime_error("Error del servidor (" + std::to_string(response.status) + ")"),
      response_(std::move(response)), detail_(QStringLiteral("HTTP %1").arg(response_->status)),
      quizaRecibido_(estadoQuizaRecibido(response_->status)) {}

bool ApiError::estadoQuizaRecibido(int status) { return status == 408 || status == 429 || (status >= 500 && status <= 599); }

ApiError ApiError::enviadoSinRespuesta(QString detail) {
    ApiError error(std::move(detail));
    // The public constructor leaves this false, meaning the request never went out.
    error.quizaRecibido_ = true;
    return error;
}

std::optional<int> ApiError::status() const {
    if (!response_) return std::nullopt;
    return response_->status;
}

bool ApiError::rechazaLaEscritura() const {
    if (!response_) return false;
    const int s = response_->status;
    return s == 400 || s == 404 || s == 409 || s == 422;
}
