/*
 * Drives tasks that no caller awaits and resumes groups of waiting coroutines. Each wrapper
 * coroutine owns its task and callback as by-value parameters, which keeps both alive in its frame
 * until the task ends. Exceptions stop here: they go to the callback or to the log.
 */
#include "core/async/tasks.h"

#include <QDebug>
#include <QTimer>

#include <stdexcept>

namespace async {
namespace {

Task<void> runDetached(Task<void> task, std::function<void(std::exception_ptr)> onError) {
    try {
        co_await std::move(task);
    } catch (...) {
        auto error = std::current_exception();
        if (onError) {
            try {
                onError(error);
            } catch (...) {
                qWarning().noquote() << "Error handler failed:" << describe(std::current_exception());
            }
        } else {
            qWarning().noquote() << "Unhandled failure in a background task:" << describe(error);
        }
    }
}

Task<void> runThen(Task<void> task, std::function<void(std::exception_ptr)> done) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // Separate from the block above, so a failure of `done` is not mistaken for the task's and
    // `done` runs only once.
    try {
        if (done) done(failure);
    } catch (...) {
        qWarning().noquote() << "Completion handler failed:" << describe(std::current_exception());
    }
}

} // namespace

void whenDone(Task<void> task, std::function<void(std::exception_ptr)> done) {
    runThen(std::move(task), std::move(done));
}

void detach(Task<void> task, std::function<void(std::exception_ptr)> onError) {
    runDetached(std::move(task), std::move(onError));
}

QString describe(std::exception_ptr error) {
    if (!error) return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

void Waiters::notifyAll() {
    if (list_->empty()) return;
    auto handles = std::make_shared<std::vector<std::coroutine_handle<>>>();
    // A coroutine that waits again while being resumed joins the now empty list and needs another
    // notifyAll. The timer's lambda shares ownership of the taken handles, so they outlast this
    // object.
    handles->swap(*list_);
    QTimer::singleShot(0, [handles] {
        for (auto h : *handles) h.resume();
    });
}

} // namespace async
