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
        QObject *dispatcher = dispatcher_;
        Worker::Job job{[reply, work = std::move(work), dispatcher](SqliteConnection &connection) {
                            try {
                                if constexpr (std::is_void_v<R>) {
                                    work(connection);
                                    reply->value.emplace();
                                } else {
                                    reply->value.emplace(work(connection));
                                }
                            } catch (...) {
                                reply->error = std::current_exception();
                            }
                            post(dispatcher, [reply] { reply->complete(); });
                        },
                        [reply, dispatcher](std::exception_ptr error) {
                            reply->error = std::move(error);
                            post(dispatcher, [reply] { reply->complete(); });
                        }};
        if (!worker_->enqueue(std::move(job))) return failedReply<R>(std::make_exception_ptr(DatabaseClosedError()));
        return reply;
    }

    StreamStore &streams() { return *streams_; }
    std::weak_ptr<StreamStore> streamsRef() const { return streams_; }

private:
    // From the worker to the owner's thread, as an event: what `f` captured is destroyed there.
    static void post(QObject *dispatcher, std::function<void()> f);

    QObject *dispatcher_;
    std::shared_ptr<StreamStore> streams_;
    std::unique_ptr<Worker> worker_;
    bool closed_ = false;
};

} // namespace db::detail
