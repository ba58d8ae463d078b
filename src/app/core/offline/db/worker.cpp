/*
 * Runs database jobs one after another on a single thread. enqueue() and stop() change the queue
 * and the stop flag under mutex_ and wake loop(), which looks up the path once, opens and migrates
 * the file when a job needs it, and reports the changed tables after a job has run.
 */
#include "core/offline/db/worker.h"

#include <QFileInfo>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace db {
namespace {

// mkdir -p with mode 0700 for every directory it makes; the last one is made private too.
void ensurePrivateDirectory(const QString &directory) {
    const QByteArray path = QFile::encodeName(directory);
    // For /a/b this makes /a, then /a/b: each slash ends a prefix, and starting at 1 skips the
    // root. EEXIST is accepted, so parents that already exist keep their mode.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const QByteArray part = path.left(i);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            throw std::runtime_error(QStringLiteral("Cannot create the directory %1: %2")
                                         .arg(QFile::decodeName(part), QString::fromLocal8Bit(std::strerror(errno)))
                                         .toStdString());
        }
    }
    ::chmod(path.constData(), 0700);
}

} // namespace

// thread_ is the last member declared, so everything loop() uses is built before the thread
// starts.
Worker::Worker(LazyConnection connection, Schema schema, ChangeListener onChange)
    : connection_(std::move(connection)), schema_(std::move(schema)), onChange_(std::move(onChange)),
      thread_([this] { loop(); }) {}

Worker::~Worker() { stop(); }

bool Worker::enqueue(std::unique_ptr<Job> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void Worker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Worker::open(const QString &path) {
    ensurePrivateDirectory(QFileInfo(path).absolutePath());
    sqlite_.open(path);
    migrate(sqlite_, schema_);
    // Discards the tables the migration touched; otherwise the first job would report them as its
    // own changes.
    sqlite_.takeCommittedChanges();
}

void Worker::loop() {
    QString path;
    std::exception_ptr lookupError;
    try {
        if (!connection_.locateFile) throw std::logic_error("no database file given");
        path = connection_.locateFile();
    } catch (...) {
        lookupError = std::current_exception();
    }
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping ends the loop only when the queue is empty, so jobs accepted before stop()
            // are still run or failed.
            if (queue_.empty()) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (lookupError) {
            job->fail(lookupError);
            continue;
        }
        if (!sqlite_.isOpen()) {
            try {
                open(path);
            } catch (...) {
                sqlite_.close(); // the next statement tries again
                job->fail(std::current_exception());
                continue;
            }
        }
        // The lock is released by now, so a slow statement does not block enqueue().
        job->run(sqlite_);
        auto tables = sqlite_.takeCommittedChanges();
        if (!tables.isEmpty() && onChange_) onChange_(sqlite_.changeSequence(), std::move(tables));
    }
    sqlite_.close();
}

} // namespace db
