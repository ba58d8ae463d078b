#pragma once

#include <QString>

#include <exception>

namespace login_error {

// Shown when the session cannot be kept in the system keychain (no Secret Service, locked).
extern const QString kLlaveroNoDisponible;

// The user message of a failed sign-in, business choice or password reset.
QString mensajeDeLogin(std::exception_ptr failure);

} // namespace login_error
