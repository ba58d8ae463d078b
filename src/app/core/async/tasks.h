#pragma once

#include <QCoroTask>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace async {

template <typename T = void> using Task = QCoro::Task<T>;

// Runs a task nobody awaits. A failure goes to `onError`, or to the developer output: a
// discarded task would otherwise drop it silently.
void detach(Task<void> task, std::function<void(std::exception_ptr)> onError = {});

// `task` with its value dropped.
template <typename T> Task<void> sinValor(Task<T> task) { co_await std::move(task); }

template <typename T>
void detach(Task<T> task, std::function<void(std::exception_ptr)> onError = {}) {
    detach(sinValor(std::move(task)), std::move(onError));
}

// Runs a task nobody awaits, then calls `done` with its failure, or null when it succeeded.
// (A page that must clear a busy state either way.) A failure of `done` goes to the output.
void whenDone(Task<void> task, std::function<void(std::exception_ptr)> done);

// Tells a coroutine started by a widget whether the widget still exists after a co_await:
//   auto alive = async::guard(this); co_await ...; if (!alive) co_return;
template <typename T> QPointer<T> guard(T *object) { return QPointer<T>(object); }

// Text of a failure for messages and logs: what() of a std::exception, else a generic text.
QString describe(std::exception_ptr error);

// A point many coroutines can wait for. `notifyAll` resumes every waiter on a later turn of
// the event loop, never inside the caller's stack.
class Waiters {
public:
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<std::vector<std::coroutine_handle<>>> list) : list_(std::move(list)) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { list_->push_back(h); }
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<std::vector<std::coroutine_handle<>>> list_;
    };

    Awaiter wait() { return Awaiter(list_); }
    bool empty() const { return list_->empty(); }
    void notifyAll();

private:
    std::shared_ptr<std::vector<std::coroutine_handle<>>> list_ =
        std::make_shared<std::vector<std::coroutine_handle<>>>();
};

} // namespace async
