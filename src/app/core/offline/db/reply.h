#pragma once

// The outcome of one job of the worker, handed back to the thread that owns the database.

#include "core/async/tasks.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace db::detail {

// The worker writes `value` or `error`, then posts `complete` to the owner's thread; `done`,
// `waiter` and `callback` are touched only on the owner's thread.
template <typename R> struct Reply {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    std::optional<Stored> value;
    std::exception_ptr error;

    bool done = false;
    std::coroutine_handle<> waiter;
    std::function<void(Reply &)> callback;

    void complete() {
        done = true;
        if (callback) callback(*this);
        if (auto h = std::exchange(waiter, {})) h.resume();
    }
};

template <typename R> std::shared_ptr<Reply<R>> failedReply(std::exception_ptr error) {
    auto reply = std::make_shared<Reply<R>>();
    reply->error = std::move(error);
    reply->done = true;
    return reply;
}

template <typename R> struct ReplyAwaiter {
    std::shared_ptr<Reply<R>> reply;
    bool await_ready() const noexcept { return reply->done; }
    void await_suspend(std::coroutine_handle<> h) { reply->waiter = h; }
    R await_resume() {
        if (reply->error) std::rethrow_exception(reply->error);
        if constexpr (!std::is_void_v<R>) return std::move(*reply->value);
    }
};

// (The awaiter is a named local: GCC 12 may destroy a temporary awaiter twice.)
template <typename R> async::Task<R> awaitReply(std::shared_ptr<Reply<R>> reply) {
    ReplyAwaiter<R> awaiter{std::move(reply)};
    if constexpr (std::is_void_v<R>) {
        co_await awaiter;
    } else {
        R value = co_await awaiter;
        co_return value;
    }
}

} // namespace db::detail
