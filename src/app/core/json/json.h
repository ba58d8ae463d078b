#pragma once

// JSON for the whole application: nlohmann::json to read (it tells 3 from 3.0), and
// ordered_json for every body and payload we write, since key order is part of what we send.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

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

// Parses bytes; throws nlohmann::json::parse_error on malformed text.
inline Json parse(const QByteArray &bytes) { return Json::parse(bytes.cbegin(), bytes.cend()); }

// Serialises an ordered body to UTF-8 bytes, keys in insertion order.
inline QByteArray toBytes(const OrderedJson &j) { return QByteArray::fromStdString(j.dump()); }

} // namespace json
