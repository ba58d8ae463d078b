/*
 * Reads and writes separated text. `leer` goes through the input once, byte by byte, closing
 * fields and records at separators and line ends, with two flags for its state within a field.
 * `campo` prepares one cell for output, and `comoUtf8` converts a whole text by guessing its
 * encoding from its bytes.
 */
#include "core/csv.h"

namespace standin::csv {

namespace {

std::string sinEspaciosAlrededor(const std::string &f) {
    const auto inicio = f.find_first_not_of(" \t");
    if (inicio == std::string::npos) return "";
    return f.substr(inicio, f.find_last_not_of(" \t") - inicio + 1);
}

bool esUtf8(const std::string &texto) {
    size_t i = 0;
    while (i < texto.size()) {
        const auto c = static_cast<unsigned char>(texto[i]);
        // The lead byte's top bits give the length: 0xC3 starts a pair, while a continuation byte
        // such as 0x80 cannot start a character and gives 0.
        const int largo = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (largo == 0 || i + largo > texto.size()) return false;
        for (int k = 1; k < largo; ++k)
            if ((static_cast<unsigned char>(texto[i + k]) & 0xC0) != 0x80) return false;
        i += largo;
    }
    return true;
}

// Three bytes are enough because callers pass values below 0x10000: 0x20AC becomes E2 82 AC.
void agregarUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252's bytes 0x80 to 0x9F; the rest is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

} // namespace

std::vector<std::vector<std::string>> leer(const std::string &texto, char separador) {
    std::vector<std::vector<std::string>> registros;
    std::vector<std::string> registro;
    std::string campoActual;
    // `empezado` means the field already has a quote that opened it or a character other than a
    // blank; from then on a quote outside quotes is plain text.
    bool entreComillas = false, empezado = false;
    const auto cerrarCampo = [&] {
        // Blanks are trimmed from quoted fields as well.
        registro.push_back(sinEspaciosAlrededor(campoActual));
        campoActual.clear();
        empezado = false;
    };
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (entreComillas) {
            if (c != '"') {
                campoActual += c;
            } else if (i + 1 < texto.size() && texto[i + 1] == '"') {
                campoActual += '"';
                // Skips the second quote of the pair, which would otherwise close the field.
                ++i;
            } else {
                entreComillas = false;
            }
        } else if (c == '"' && !empezado && sinEspaciosAlrededor(campoActual).empty()) {
            // Drops the blanks before the opening quote, so they do not become part of the field.
            campoActual.clear();
            entreComillas = empezado = true;
        } else if (c == separador) {
            cerrarCampo();
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one line end; otherwise its LF would add a record with one empty
            // field, as an empty line does.
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            cerrarCampo();
            registros.push_back(std::move(registro));
            registro.clear();
        } else {
            campoActual += c;
            if (c != ' ' && c != '\t') empezado = true;
        }
    }
    // Keeps a last record that has no line end. `empezado` covers an input that ends in an empty
    // quoted field, where the other two may be empty.
    if (!campoActual.empty() || !registro.empty() || empezado) {
        cerrarCampo();
        registros.push_back(std::move(registro));
    }
    return registros;
}

std::string campo(const std::string &valor, char separador) {
    std::string t = valor;
    // Done before the quoting, so the apostrophe lands inside the quotes: with ";" as separator,
    // =a;b becomes "'=a;b".
    if (!t.empty() && std::string("=+-@\t\r").find(t.front()) != std::string::npos) t.insert(0, 1, '\'');
    if (t.find_first_of(std::string(1, separador) + "\"\r\n") == std::string::npos) return t;
    std::string out = "\"";
    for (char c : t) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string comoUtf8(const std::string &texto) {
    if (esUtf8(texto)) return texto;
    std::string out;
    out.reserve(texto.size() + texto.size() / 8);
    for (char b : texto) {
        const auto c = static_cast<unsigned char>(b);
        // Bytes from 0xA0 up equal their code points, so only the 32 below need the table: 0x80
        // takes entry 0, 0x20AC, and 0xF1 stays 0xF1.
        agregarUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252[c - 0x80] : char32_t(c));
    }
    return out;
}

} // namespace standin::csv
