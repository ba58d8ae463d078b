// The user message of a failed sign-in request.
#include "screens/login/login_error.h"

#include "core/network/api_error.h"
#include "core/platform/services.h"

#include <gtest/gtest.h>

namespace {

std::exception_ptr answer(int status, const char *body) {
    ApiResponse r;
    r.status = status;
    r.body = Json::parse(body);
    return std::make_exception_ptr(ApiError(r));
}

} // namespace

TEST(LoginError, MessageOfEachKindOfFailure) {
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString expected;
    };
    const Case cases[] = {
        {"not a request failure", std::make_exception_ptr(std::runtime_error("boom")),
         "Ocurrió un error. Intentá de nuevo."},
        {"no answer", std::make_exception_ptr(ApiError(QStringLiteral("connect time-out"))),
         "No se pudo conectar con el servidor. Revisá tu conexión."},
        {"429 even with field errors", answer(429, R"({"message":"Too Many Attempts.","errors":{"email":["x"]}})"),
         "Demasiados intentos. Esperá un minuto y probá de nuevo."},
        {"email first", answer(422, R"({"message":"General","errors":{"password":["Clave"],"email":["Correo"]}})"),
         "Correo"},
        {"then password", answer(422, R"({"message":"General","errors":{"password":["Clave corta"]}})"),
         "Clave corta"},
        {"other fields only: the message", answer(422, R"({"message":"General","errors":{"cuit":["CUIT"]}})"),
         "General"},
        {"401 with a message", answer(401, R"({"message":"Credenciales incorrectas."})"), "Credenciales incorrectas."},
        {"500 without body", answer(500, "null"), "Ocurrió un error. Intentá de nuevo."},
        {"keychain unavailable",
         std::make_exception_ptr(platform::SecureStoreError(QStringLiteral("The name org.freedesktop.secrets was not provided"))),
         login_error::kLlaveroNoDisponible},
        {"another native service", std::make_exception_ptr(platform::PlatformError(QStringLiteral("x"))),
         "Ocurrió un error. Intentá de nuevo."},
        {"field errors without message", answer(422, R"({"errors":{"name":["Falta"]}})"),
         "Revisá los datos ingresados."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(login_error::mensajeDeLogin(c.failure), c.expected);
    }
}
