#pragma once

// The background worker: one thread that owns the only SQLite connection and runs jobs one at a
// time, in the order they were queued.

#include "core/offline/db/connection.h"
#include "core/offline/db/migration.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace db {

// A connection made at once and opened later: the worker locates the file as soon as it
// starts, and opens it (and migrates it) when the first statement comes.
struct LazyConnection {
    // Runs once on the worker and answers the path of the database file, or throws. A failure is
    // kept: every statement fails with it for the rest of the run.
    std::function<QString()> locateFile;
};

class Worker {
public:
    class Job {
    public:
        virtual ~Job() = default;
        virtual void run(SqliteConnection &connection) = 0; // handles its own failures
        virtual void fail(std::exception_ptr error) = 0;    // instead of run, when the file cannot be used
    };
    // Called on the worker thread after a job whose committed transactions changed tables.
    using ChangeListener = std::function<void(quint64 sequence, QSet<QString> tables)>;

    Worker(LazyConnection connection, Schema schema, ChangeListener onChange);
    ~Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // Queues a job; false once the worker is stopping.
    bool enqueue(std::unique_ptr<Job> job);
    // Runs the jobs already queued, closes the file and ends the thread. Idempotent.
    void stop();
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void loop();
    // Creates the directory when missing (mode 0700), opens the file and migrates it.
    void open(const QString &path);

    LazyConnection connection_;
    Schema schema_;
    ChangeListener onChange_;
    SqliteConnection sqlite_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace db
