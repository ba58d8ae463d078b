#pragma once

// Tables of calls that each send one request to the fake service, with the request each must
// send (the body as sent, "" for none):
//   test::expectEachSends(service, {
//       {[&] { test::runSync(repo()->ver("v/1")); }, "GET", "/ventas/v%2F1", ""},
//   });

#include "fake_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test {

struct SentRequest {
    std::function<void()> call;
    std::string method, target, body;
};

inline void expectEachSends(FakeService &service, const std::vector<SentRequest> &cases) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        service.clearRequests();
        c.call();
        ASSERT_EQ(service.requests().size(), 1u);
        const auto r = service.last();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(r.body, c.body);
    }
}

} // namespace test
