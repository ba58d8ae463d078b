/*
 * Wraps a cancel function in a move-only owner, so that it runs at most once, whichever object
 * holds it last.
 */
#pragma once

#include <functional>
#include <utility>

namespace async {

// Ownership of a listening: cancelled when destroyed or when `cancel` is called.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { cancel(); }
    Subscription(Subscription &&other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription &operator=(Subscription &&other) noexcept {
        if (this != &other) {
            // The listening held so far ends before the other one is taken over.
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    void cancel() {
        // Emptied before the call, so a repeated or nested cancel finds nothing to run.
        if (auto c = std::exchange(cancel_, {})) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

} // namespace async
