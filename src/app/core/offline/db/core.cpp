#include "core/offline/db/core.h"

#include <QCoreApplication>
#include <QEvent>

namespace db::detail {
namespace {

// A function to call on the receiver's thread. The event, and so everything the function
// captured, is destroyed on that thread too.
class CallEvent final : public QEvent {
public:
    explicit CallEvent(std::function<void()> f) : QEvent(type()), call(std::move(f)) {}
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    std::function<void()> call;
};

class Dispatcher final : public QObject {
public:
    bool event(QEvent *e) override {
        if (e->type() != CallEvent::type()) return QObject::event(e);
        static_cast<CallEvent *>(e)->call();
        return true;
    }
};

} // namespace

Core::Core(LazyConnection connection, Schema schema)
    : dispatcher_(new Dispatcher()), streams_(std::make_shared<StreamStore>()) {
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
    QCoreApplication::postEvent(dispatcher, new CallEvent(std::move(f)));
}

} // namespace db::detail
