#pragma once

// Random identifiers and secrets (from the system's generator), and password hashing.

#include <string>

namespace standin::secretos {

std::string uuid();                            // random version-4 UUID, lower case
std::string token();                           // 64 hex digits
std::string clave();                           // a new demo password: 12 letters and digits, easy to type
std::string hashDeClave(const std::string &clave); // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
bool claveCorrecta(const std::string &clave, const std::string &hash);
std::string sha256(const std::string &texto); // hex

} // namespace standin::secretos
