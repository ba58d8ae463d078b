// How the stand-in's answers travel: uncompressed whatever the client offers (the toolkit's
// client offers brotli, which the HTTP library would otherwise pick at its slowest setting), and
// at once on a reused connection.
#include "standin_process.h"

#include <httplib.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace standin_transporte_test {

TEST(StandinTransporte, AnswersTravelUncompressedAndAtOnceOnAReusedConnection) {
    test::StandinProcess standin;
    standin.start();
    const std::string token = standin.signIn(standin.adminEmail(), standin.adminPassword());

    httplib::Client client("127.0.0.1", standin.port());
    client.set_keep_alive(true);
    client.set_decompress(false);
    const httplib::Headers headers{{"Authorization", "Bearer " + token},
                                   {"Accept-Encoding", "zstd, br, gzip, deflate"}};
    const auto primera = client.Get("/articulos", headers);
    ASSERT_TRUE(primera);
    ASSERT_EQ(primera->status, 200);
    EXPECT_FALSE(primera->has_header("Content-Encoding")) << primera->get_header_value("Content-Encoding");
    EXPECT_NO_THROW((void)nlohmann::json::parse(primera->body));

    // With Nagle's algorithm on, each answer's body waits for the client's delayed ACK of its
    // headers: at least 40 ms a request on a reused connection.
    constexpr int kPedidos = 6;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < kPedidos; ++i) {
        const auto r = client.Get("/me", headers);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    }
    EXPECT_LT(reloj.elapsed(), kPedidos * 40 / 2);
}

} // namespace standin_transporte_test
