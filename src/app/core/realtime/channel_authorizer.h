#pragma once

// The service's authorisation of a private channel for one connection: POST <base URL>
// "/broadcasting/auth" with the bearer token and the form "socket_id", "channel_name". Only an
// answer 200 whose body is an object with a text "auth" authorises; the signature is never
// logged.

#include "core/async/tasks.h"

#include <QString>

#include <memory>
#include <optional>

class ApiClient;

class ChannelAuthorizer {
public:
    // The base URL is read now; `token` is the signed-in user's.
    explicit ChannelAuthorizer(QString token);
    ~ChannelAuthorizer();

    // The "auth" signature, or none when the service does not authorise the channel, answers
    // anything else, does not answer, or the authorizer is cancelled meanwhile.
    async::Task<std::optional<QString>> autorizar(QString socketId, QString channelName);
    // Abandons the requests still running (they give none) and refuses later ones.
    void cancelar();

private:
    std::shared_ptr<ApiClient> client_;
    QString token_;
};
