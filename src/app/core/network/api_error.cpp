#include "core/network/api_error.h"

ApiError::ApiError(QString detail)
    : std::runtime_error("No se pudo conectar con el servidor"), detail_(std::move(detail)) {}

ApiError::ApiError(ApiResponse response)
    : std::runtime_error("Error del servidor (" + std::to_string(response.status) + ")"),
      response_(std::move(response)), detail_(QStringLiteral("HTTP %1").arg(response_->status)) {}

ApiError ApiError::receiveTimedOut(std::chrono::milliseconds receiveTimeout) {
    ApiError e(QStringLiteral("receive time-out after %1 ms").arg(receiveTimeout.count()));
    e.outcomeUnknown_ = true;
    return e;
}

std::optional<int> ApiError::status() const {
    if (!response_) return std::nullopt;
    return response_->status;
}
