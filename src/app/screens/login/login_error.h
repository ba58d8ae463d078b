#pragma once

#include <QString>

#include <exception>

namespace login_error {

// The user message of a failed sign-in, business choice or password reset.
QString mensajeDeLogin(std::exception_ptr failure);

} // namespace login_error
