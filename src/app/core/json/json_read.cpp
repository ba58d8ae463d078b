/*
 * Looks members up in a parsed JSON object and converts them only after checking their type. One
 * lookup serves the member readers and gives a shared null for a missing key, so missing and null
 * fail the required readers alike. The optional readers test for that null first and then hand
 * over to the required ones.
 */
#include "core/json/json_read.h"

#include <limits>

namespace json_read {
namespace {

[[noreturn]] void fail(const char *key, const char *expected) {
    throw TypeError(std::string("Respuesta inválida: \"") + key + "\" debe ser " + expected);
}

// The member, or null when the object lacks it.
const Json &get(const Json &o, const char *key) {
    // Static because callers receive a reference, which must outlive this call when the key is
    // missing.
    static const Json null;
    // Throws when `o` is not an object, so even absent() can throw.
    const auto &obj = object(o);
    const auto it = obj.find(key);
    return it == obj.end() ? null : *it;
}

// Refuses unsigned values above 9223372036854775807, which do not fit the qint64 that integer()
// returns. A literal 3.0 is stored as a float and fails the first test.
bool isInteger(const Json &v) {
    return v.is_number_integer() &&
           !(v.is_number_unsigned() && v.get<quint64>() > quint64(std::numeric_limits<qint64>::max()));
}

} // namespace

const Json &object(const Json &value) {
    if (!value.is_object()) throw TypeError("Respuesta inválida: se esperaba un objeto");
    return value;
}

bool absent(const Json &o, const char *key) { return get(o, key).is_null(); }

QString text(const Json &o, const char *key) {
    const Json &v = get(o, key);
    if (!v.is_string()) fail(key, "un texto");
    return v.get<QString>();
}

qint64 integer(const Json &o, const char *key) {
    const Json &v = get(o, key);
    if (!isInteger(v)) fail(key, "un entero");
    return v.get<qint64>();
}

double number(const Json &o, const char *key) {
    const Json &v = get(o, key);
    if (!v.is_number()) fail(key, "un número");
    return v.get<double>();
}

bool boolean(const Json &o, const char *key) {
    const Json &v = get(o, key);
    if (!v.is_boolean()) fail(key, "verdadero o falso");
    return v.get<bool>();
}

const Json &array(const Json &o, const char *key) {
    const Json &v = get(o, key);
    if (!v.is_array()) fail(key, "una lista");
    return v;
}

const Json &member(const Json &o, const char *key) {
    const Json &v = get(o, key);
    if (!v.is_object()) fail(key, "un objeto");
    return v;
}

std::optional<QString> optText(const Json &o, const char *key) {
    if (absent(o, key)) return std::nullopt;
    return text(o, key);
}

std::optional<qint64> optInteger(const Json &o, const char *key) {
    if (absent(o, key)) return std::nullopt;
    return integer(o, key);
}

std::optional<double> optNumber(const Json &o, const char *key) {
    if (absent(o, key)) return std::nullopt;
    return number(o, key);
}

std::optional<bool> optBoolean(const Json &o, const char *key) {
    if (absent(o, key)) return std::nullopt;
    return boolean(o, key);
}

// The pointer aims into `o` and is valid only as long as that document is.
const Json *optArray(const Json &o, const char *key) {
    if (absent(o, key)) return nullptr;
    return &array(o, key);
}

const Json *optMember(const Json &o, const char *key) {
    if (absent(o, key)) return nullptr;
    return &member(o, key);
}

// An `outer` of another type still throws; only missing or null gives none.
std::optional<QString> optTextIn(const Json &o, const char *outer, const char *key) {
    const Json *inner = optMember(o, outer);
    return inner ? optText(*inner, key) : std::nullopt;
}

} // namespace json_read
