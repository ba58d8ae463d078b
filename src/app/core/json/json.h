#pragma once

// JSON for the whole application: nlohmann::json to read (it tells 3 from 3.0), and
// ordered_json for every body and payload we write, since key order is part of what we send.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <string>

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace nlohmann {
// QString <-> JSON text, UTF-8 intact.
template <> struct adl_serializer<QString> {
    static void to_json(json &j, const QString &s) { j = s.toStdString(); }
    static void to_json(ordered_json &j, const QString &s) { j = s.toStdString(); }
    static void from_json(const json &j, QString &s) { s = QString::fromStdString(j.get_ref<const std::string &>()); }
    static void from_json(const ordered_json &j, QString &s) {
        s = QString::fromStdString(j.get_ref<const std::string &>());
    }
};
} // namespace nlohmann

namespace json {

// Arrays and objects nested deeper than this are refused: reading, copying or writing such a
// value recurses once per level and would run out of stack.
inline constexpr int kMaxNesting = 256;

namespace detail {
template <typename J> typename J::parser_callback_t nestingGuard() {
    return [](int depth, typename J::parse_event_t event, J &) {
        if (depth >= kMaxNesting &&
            (event == J::parse_event_t::object_start || event == J::parse_event_t::array_start))
            throw J::parse_error::create(101, 0, "nested deeper than " + std::to_string(kMaxNesting) + " levels",
                                         nullptr);
        return true;
    };
}
} // namespace detail

// Parses bytes; throws nlohmann::json::parse_error on malformed text or on nesting deeper than
// kMaxNesting.
inline Json parse(const QByteArray &bytes) {
    return Json::parse(bytes.cbegin(), bytes.cend(), detail::nestingGuard<Json>());
}
inline OrderedJson parseOrdered(const QByteArray &bytes) {
    return OrderedJson::parse(bytes.cbegin(), bytes.cend(), detail::nestingGuard<OrderedJson>());
}

// Serialises an ordered body to UTF-8 bytes, keys in insertion order.
inline QByteArray toBytes(const OrderedJson &j) { return QByteArray::fromStdString(j.dump()); }

} // namespace json
