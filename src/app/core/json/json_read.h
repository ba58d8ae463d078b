#pragma once

// Strict reading of service answers: a key that is missing or of another type fails with
// json_read::TypeError, so no model is ever built half-read.
//
//   const Json &o = json_read::object(body);
//   id = json_read::text(o, "id");
//   avatar = json_read::optText(o, "avatar_url");   // missing or null -> none

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace json_read {

class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `value` itself, when it is an object.
const Json &object(const Json &value);

// True when `key` is missing or null.
bool absent(const Json &object, const char *key);

// Required members.
QString text(const Json &object, const char *key);
qint64 integer(const Json &object, const char *key); // a JSON integer; 3.0 is refused
double number(const Json &object, const char *key);  // integer or real
bool boolean(const Json &object, const char *key);
const Json &array(const Json &object, const char *key);
const Json &member(const Json &object, const char *key); // an object

// Optional members: none when missing or null, a type error when of another type.
std::optional<QString> optText(const Json &object, const char *key);
std::optional<qint64> optInteger(const Json &object, const char *key);
std::optional<double> optNumber(const Json &object, const char *key);
std::optional<bool> optBoolean(const Json &object, const char *key);
const Json *optArray(const Json &object, const char *key);
const Json *optMember(const Json &object, const char *key);
// The text `key` of the optional object member `outer`: none when either is missing or null.
std::optional<QString> optTextIn(const Json &object, const char *outer, const char *key);

// Reads every element of an array, each of which must be an object, in order.
template <typename F> auto objects(const Json &array, F read) {
    std::vector<decltype(read(array))> out;
    out.reserve(array.size());
    for (const Json &element : array) out.push_back(read(object(element)));
    return out;
}

} // namespace json_read
