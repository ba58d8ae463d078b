#pragma once

// Tables of parsing cases: a valid answer, and per case one member changed or removed, with
// either a check of the parsed record or the expectation that parsing fails.
//
//   test::expectJsonCases<VentaModel>(validVenta(), {
//       {"/estado", std::nullopt, [](const VentaModel &v) { EXPECT_EQ(v.estado, "completada"); }},
//       {"/numero", 1.0, {}},   // fails with json_read::TypeError
//   }, VentaModel::fromJson);

#include "core/json/json_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

template <typename M> struct JsonCase {
    std::string at;                       // JSON pointer of the member changed ("/articulo/marca")
    std::optional<Json> value;            // none: the member is removed
    std::function<void(const M &)> check; // empty: parsing must fail with json_read::TypeError
};

// `base` with the member at `at` set to `value`, or removed when there is none.
inline Json withMember(Json base, const std::string &at, const std::optional<Json> &value) {
    const Json::json_pointer pointer(at);
    if (value)
        base[pointer] = *value;
    else
        base[pointer.parent_pointer()].erase(pointer.back());
    return base;
}

template <typename M, typename Parse>
void expectJsonCases(const Json &base, const std::vector<JsonCase<M>> &cases, Parse parse) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at + " = " + (c.value ? c.value->dump() : std::string("<missing>")));
        const Json json = withMember(base, c.at, c.value);
        if (!c.check) {
            EXPECT_THROW({ [[maybe_unused]] const M parsed = parse(json); }, json_read::TypeError);
            continue;
        }
        try {
            c.check(parse(json));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "parse failed: " << e.what();
        }
    }
}

} // namespace test
