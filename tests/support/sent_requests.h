#pragma once

// Tables of calls that each send one request to the fake service, with the request each must
// send (the body as sent, "" for none; a client id made at random is written "*" and must be a
// random UUID):
//   test::expectEachSends(service, {
//       {[&] { test::runSync(repo()->ver("v/1")); }, "GET", "/ventas/v%2F1", ""},
//       {[&] { test::runSync(repo()->pagar(5)); }, "POST", "/pagos", R"({"id":"*","monto":5})"},
//   });

#include "fake_service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QUuid>

#include <functional>
#include <string>
#include <vector>

namespace test {

struct SentRequest {
    std::function<void()> call;
    std::string method, target, body;
};

// `body` with its "id" written "*" when that id is a random UUID.
inline std::string conIdComodin(const std::string &body) {
    if (body.empty()) return body;
    auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("id") || !json["id"].is_string()) return body;
    const QUuid id(QString::fromStdString(json["id"].get<std::string>()));
    if (id.isNull() || id.version() != QUuid::Random) return body;
    json["id"] = "*";
    return json.dump();
}

inline void expectEachSends(FakeService &service, const std::vector<SentRequest> &cases) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        service.clearRequests();
        c.call();
        ASSERT_EQ(service.requests().size(), 1u);
        const auto r = service.last();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(conIdComodin(r.body), c.body);
    }
}

} // namespace test
