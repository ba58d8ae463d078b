#include "core/offline/db/core.h"

namespace db::detail {

Core::Core(LazyConnection connection, Schema schema)
    : dispatcher_(new QObject()), streams_(std::make_shared<StreamStore>()) {
    QObject *dispatcher = dispatcher_;
    std::weak_ptr<StreamStore> store = streams_;
    worker_ = std::make_unique<Worker>(std::move(connection), std::move(schema),
                                       [dispatcher, store](quint64 sequence, QSet<QString> tables) {
                                           post(dispatcher, [store, sequence, tables] {
                                               if (auto s = store.lock()) s->notify(sequence, tables);
                                           });
                                       });
}

Core::~Core() { close(); }

void Core::close() {
    if (closed_) return;
    closed_ = true;
    streams_->close();
    worker_->stop();
    // Replies the worker posted before stopping are delivered first: deferred deletion comes
    // after the events already queued for the object.
    dispatcher_->deleteLater();
    dispatcher_ = nullptr;
}

void Core::post(QObject *dispatcher, std::function<void()> f) {
    QMetaObject::invokeMethod(dispatcher, std::move(f), Qt::QueuedConnection);
}

} // namespace db::detail
