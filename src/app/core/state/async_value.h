#pragma once

#include "core/async/tasks.h"

#include <QString>

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace state {

// Thrown when a value is asked of an asynchronous state that has none.
class NoValueError : public std::logic_error {
public:
    NoValueError() : std::logic_error("El valor todavía no está disponible") {}
};

// The state of an asynchronous computation: loading, data or error. It carries its past:
// a new loading state keeps the value and the error before it, a new error keeps the value.
// The value is held shared and never changed, so copying a state (a watch, a listener, the
// past folded in) costs the same whatever the value holds.
template <typename T> class AsyncValue {
public:
    AsyncValue() = default; // loading, no past
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.loading_ = false;
        v.value_ = std::make_shared<const T>(std::move(value));
        return v;
    }
    static AsyncValue error(std::exception_ptr error) {
        AsyncValue v;
        v.loading_ = false;
        v.error_ = std::move(error);
        return v;
    }

    bool isLoading() const { return loading_; }
    bool hasValue() const { return value_ != nullptr; }
    bool hasError() const { return error_ != nullptr; }
    // True for a settled state holding a value and no error.
    bool isData() const { return !loading_ && !error_ && value_; }
    // True for a settled failure (it may carry an earlier value).
    bool isError() const { return !loading_ && error_ != nullptr; }

    // The value; rethrows the error, or throws NoValueError, when there is none.
    const T &value() const {
        if (value_) return *value_;
        if (error_) std::rethrow_exception(error_);
        throw NoValueError();
    }
    const T *valueOrNull() const { return value_.get(); }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    // The value itself, shared (null when there is none): a part of it can be kept without a
    // copy, e.g. std::shared_ptr<const Rows>(v.sharedValue(), &v.value().rows).
    std::shared_ptr<const T> sharedValue() const { return value_; }
    std::exception_ptr error() const { return error_; }
    QString errorText() const { return async::describe(error_); }

    // This state with the past of `previous` folded in, as the container stores it.
    AsyncValue withPrevious(const AsyncValue &previous) const {
        AsyncValue v = *this;
        if (loading_) {
            v.value_ = previous.value_;
            v.error_ = previous.error_;
        } else if (error_) {
            v.value_ = previous.value_;
        }
        return v;
    }

    bool operator==(const AsyncValue &other) const {
        if (loading_ != other.loading_ || error_ != other.error_) return false;
        if (value_ == other.value_) return true;
        if (!value_ || !other.value_) return false;
        if constexpr (std::equality_comparable<T>) {
            return *value_ == *other.value_;
        } else {
            return false;
        }
    }

private:
    bool loading_ = true;
    std::shared_ptr<const T> value_;
    std::exception_ptr error_;
};

} // namespace state
