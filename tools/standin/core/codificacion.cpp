/*
 * Encodes bytes and text for embedding elsewhere: base64 goes through OpenSSL's block functions,
 * HTML and percent-encoding work byte by byte.
 */
#include "core/codificacion.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>

namespace standin::codificacion {

std::string base64(const std::string &bytes) {
    // Four characters for every started group of three bytes, plus the zero byte EVP_EncodeBlock
    // adds: 5 bytes need 9, cut to 8 below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::string desdeBase64(const std::string &texto, size_t largo) {
    std::string out(3 * (texto.size() / 4) + 3, '\0');
    EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()), reinterpret_cast<const unsigned char *>(texto.data()),
                    int(texto.size()));
    // EVP_DecodeBlock counts padding as zero bytes: "TWE=" gives 3 bytes for the 2 of "Ma", so the
    // known length cuts the extra one.
    out.resize(largo);
    return out;
}

std::string html(const std::string &t) {
    std::string out;
    for (char c : t) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

std::string url(const std::string &texto) {
    std::string out;
    for (unsigned char c : texto) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            // Room for "%", two digits and the closing zero byte.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace standin::codificacion
