#pragma once

// The machinery behind a Database: the worker, the way back to the owner's thread and the
// watched queries.

#include "core/offline/db/errors.h"
#include "core/offline/db/reply.h"
#include "core/offline/db/stream_store.h"
#include "core/offline/db/worker.h"

#include <QObject>

namespace db::detail {

class Core {
public:
    // Starts the worker; the calling thread becomes the owner's thread.
    Core(LazyConnection connection, Schema schema);
    ~Core();
    Core(const Core &) = delete;
    Core &operator=(const Core &) = delete;

    // Stops the watched queries, lets the worker finish the jobs already queued, closes the
    // file. Later requests fail with DatabaseClosedError.
    void close();
    bool isClosed() const { return closed_; }

    // Queues `work` for the worker; the reply completes on the owner's thread, in queue order.
    template <typename R> std::shared_ptr<Reply<R>> request(std::function<R(SqliteConnection &)> work) {
        if (closed_) return failedReply<R>(std::make_exception_ptr(DatabaseClosedError()));
        if (worker_->onWorkerThread()) {
            return failedReply<R>(std::make_exception_ptr(
                std::logic_error("A database statement was issued on the database worker; use the Transaction")));
        }
        auto reply = std::make_shared<Reply<R>>();
        if (!worker_->enqueue(std::make_unique<Request<R>>(reply, std::move(work), dispatcher_)))
            return failedReply<R>(std::make_exception_ptr(DatabaseClosedError()));
        return reply;
    }

    StreamStore &streams() { return *streams_; }
    std::weak_ptr<StreamStore> streamsRef() const { return streams_; }

private:
    // From the worker to the owner's thread, as an event: what `f` captured is destroyed there.
    static void post(QObject *dispatcher, std::function<void()> f);

    // One request on the worker. Once done it lets go of the work and hands its reply over to
    // the owner's thread, which then holds the only reference.
    template <typename R> class Request final : public Worker::Job {
    public:
        Request(std::shared_ptr<Reply<R>> reply, std::function<R(SqliteConnection &)> work, QObject *dispatcher)
            : reply_(std::move(reply)), work_(std::move(work)), dispatcher_(dispatcher) {}
        void run(SqliteConnection &connection) override {
            try {
                if constexpr (std::is_void_v<R>) {
                    work_(connection);
                    reply_->value.emplace();
                } else {
                    reply_->value.emplace(work_(connection));
                }
            } catch (...) {
                reply_->error = std::current_exception();
            }
            finish();
        }
        void fail(std::exception_ptr error) override {
            reply_->error = std::move(error);
            finish();
        }

    private:
        void finish() {
            work_ = nullptr;
            post(dispatcher_, [reply = std::move(reply_)] { reply->complete(); });
        }
        std::shared_ptr<Reply<R>> reply_;
        std::function<R(SqliteConnection &)> work_;
        QObject *dispatcher_;
    };

    QObject *dispatcher_;
    std::shared_ptr<StreamStore> streams_;
    std::unique_ptr<Worker> worker_;
    bool closed_ = false;
};

} // namespace db::detail
