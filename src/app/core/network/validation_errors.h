#pragma once

// A failed request in the form the user sees: the first message of each field the service
// rejected, and an overall message.

#include "core/network/api_error.h"

#include <QString>

#include <exception>
#include <map>
#include <optional>

class ValidationErrors {
public:
    // An overall message and no field messages.
    explicit ValidationErrors(QString message) : message_(std::move(message)) {}
    // An overall message and the first message of each field.
    ValidationErrors(QString message, std::map<QString, QString> errors)
        : errors_(std::move(errors)), message_(std::move(message)) {}

    // Reads the answer of a failed request; never fails.
    static ValidationErrors fromRequestError(const ApiError &error);
    // The same for any failure: one that is not an ApiError counts as a request without answer.
    static ValidationErrors fromRequestError(std::exception_ptr error);
    // What to show after a failed action: the overall message of a failed request, the text of
    // any other failure.
    static QString messageOf(std::exception_ptr error);

    std::optional<QString> forField(const QString &key) const;
    const std::map<QString, QString> &errors() const { return errors_; }
    const QString &message() const { return message_; }

private:
    std::map<QString, QString> errors_;
    QString message_;
};
