/*
 * Obtains the signature for a realtime channel subscription. autorizar() posts the socket id and
 * channel name with the bearer token and extracts the "auth" string from the answer; a cancelled
 * client, a failed request or an unusable answer all give none.
 */
#include "core/realtime/channel_authorizer.h"

#include "core/network/api_client.h"

namespace {

RequestOptions channelAuthOptions(const QString &token) {
    RequestOptions options;
    options.headers.emplace_back("Authorization", "Bearer " + token.toUtf8());
    return options;
}

QueryParams channelAuthForm(const QString &socketId, const QString &channelName) {
    return {{QStringLiteral("socket_id"), socketId}, {QStringLiteral("channel_name"), channelName}};
}

std::optional<QString> channelSignatureOf(const ApiResponse &response) {
    // Status 200 alone is not enough: a body such as {"auth": 5} also gives none.
    if (response.status != 200 || !response.body.is_object()) return std::nullopt;
    const auto it = response.body.find("auth");
    if (it == response.body.end() || !it->is_string()) return std::nullopt;
    return it->get<QString>();
}

} // namespace

ChannelAuthorizer::ChannelAuthorizer(QString token)
    : client_(std::make_shared<ApiClient>()), token_(std::move(token)) {}

ChannelAuthorizer::~ChannelAuthorizer() = default;

// Final for this object: later autorizar() calls find no client and return none at once.
void ChannelAuthorizer::cancelar() { client_.reset(); }

async::Task<std::optional<QString>> ChannelAuthorizer::autorizar(QString socketId, QString channelName) {
    if (!client_) co_return std::nullopt;
    // Nothing of this object is used after the wait: cancelar() may destroy the client, which
    // ends the request as unanswered.
    std::optional<ApiResponse> response;
    try {
        // token_ is read while the arguments are built, before the coroutine suspends.
        response = co_await client_->postForm(QStringLiteral("/broadcasting/auth"), channelAuthForm(socketId, channelName),
                                             channelAuthOptions(token_));
    } catch (const std::exception &) {
        // Refused, failed or unanswered: the channel stays without a subscription.
    }
    if (!response) co_return std::nullopt;
    co_return channelSignatureOf(*response);
}
