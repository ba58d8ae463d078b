/*
 * Makes random identifiers and passwords and hashes passwords with OpenSSL. Random values start in
 * azar, which throws when the generator fails, so no caller goes on with unfilled bytes.
 * hashDeClave packs the iteration count, salt and hash into one text, and claveCorrecta takes that
 * text apart to repeat the same derivation. The two must therefore agree on the field order and on
 * how the salt is fed in.
 */
#include "core/secretos.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace standin::secretos {

namespace {

constexpr int kIteraciones = 60000;

std::vector<unsigned char> azar(size_t n) {
    std::vector<unsigned char> bytes(n);
    if (RAND_bytes(bytes.data(), int(n)) != 1) throw std::runtime_error("No hay números al azar del sistema");
    return bytes;
}

std::string hex(const unsigned char *datos, size_t n) {
    static const char *digitos = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digitos[datos[i] >> 4]);
        out.push_back(digitos[datos[i] & 15]);
    }
    return out;
}

std::vector<unsigned char> pbkdf2(const std::string &clave, const std::string &sal, int iteraciones) {
    std::vector<unsigned char> salida(32);
    if (PKCS5_PBKDF2_HMAC(clave.data(), int(clave.size()), reinterpret_cast<const unsigned char *>(sal.data()),
                          int(sal.size()), iteraciones, EVP_sha256(), int(salida.size()), salida.data()) != 1)
        throw std::runtime_error("No se pudo calcular el hash de la clave");
    return salida;
}

} // namespace

std::string uuid() {
    auto b = azar(16);
    // Keeps the low four bits and sets the high four to version 4, so 0xb7 becomes 0x47. The next
    // line sets the top two bits of byte 8 to the variant 10, so 0xff becomes 0xbf.
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    const std::string h = hex(b.data(), b.size());
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string token() {
    const auto b = azar(32);
    return hex(b.data(), b.size());
}

std::string clave() {
    // No 0/O, 1/l/I: read off a terminal and typed by hand.
    static const std::string letras = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string out;
    while (out.size() < 12) {
        for (unsigned char c : azar(16)) {
            // With 56 letters the limit is 256 / 56 * 56 = 224. Bytes 224 to 255 are dropped,
            // because keeping them would favour the first 32 letters. A byte of 130 gives 130 % 56
            // = 18, the letter u. Dropped bytes can leave a batch short, hence the outer loop.
            if (c >= 256 / letras.size() * letras.size()) continue; // no bias
            out.push_back(letras[c % letras.size()]);
            if (out.size() == 12) break;
        }
    }
    return out;
}

std::string hashDeClave(const std::string &clave) {
    const auto sal = azar(16);
    const std::string salHex = hex(sal.data(), sal.size());
    // The salt goes in as its 32 hex characters, not as the 16 raw bytes; claveCorrecta passes the
    // same text, so changing one side alone would make stored hashes fail.
    const auto h = pbkdf2(clave, salHex, kIteraciones);
    return "pbkdf2-sha256$" + std::to_string(kIteraciones) + "$" + salHex + "$" + hex(h.data(), h.size());
}

bool claveCorrecta(const std::string &clave, const std::string &hash) {
    const size_t a = hash.find('$'), b = hash.find('$', a + 1), c = hash.find('$', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
    if (hash.substr(0, a) != "pbkdf2-sha256") return false;
    // The count comes from the stored text, so hashes made under another kIteraciones still
    // verify.
    const int iteraciones = std::stoi(hash.substr(a + 1, b - a - 1));
    const auto calculado = pbkdf2(clave, hash.substr(b + 1, c - b - 1), iteraciones);
    const std::string esperado = hash.substr(c + 1);
    const std::string obtenido = hex(calculado.data(), calculado.size());
    // The sizes must match first, since CRYPTO_memcmp reads the same length from both; its time
    // does not depend on where they differ.
    return esperado.size() == obtenido.size() && CRYPTO_memcmp(esperado.data(), obtenido.data(), esperado.size()) == 0;
}

std::string sha256(const std::string &texto) {
    unsigned char salida[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(texto.data(), texto.size(), salida, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("No se pudo calcular SHA-256");
    return hex(salida, n);
}

} // namespace standin::secretos
