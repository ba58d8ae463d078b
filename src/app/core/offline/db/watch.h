/*
 * Keeps a listener's rows current by running one SELECT again on the worker. watchQuery registers
 * a QueryWatcher with the stream store and starts the first fetch; changed() raises the wanted
 * sequence, and delivered() records the sequence its rows reflect and fetches again while that
 * lags behind. One request at most is in flight, so a burst of changes during it collapses into a
 * single further fetch.
 */
#pragma once

// A watched query: fetched when listened to, then again after every committed change of its
// table that its last result does not already hold.

#include "core/async/stream.h"
#include "core/offline/db/core.h"
#include "core/offline/db/statements.h"

namespace db::detail {

template <typename T>
class QueryWatcher final : public StreamStore::Watcher, public std::enable_shared_from_this<QueryWatcher<T>> {
public:
    using Rows = std::vector<typename T::RowType>;
    using Fetched = std::pair<Rows, quint64>; // the rows and the change sequence they reflect

    QueryWatcher(std::weak_ptr<Core> core, SqlCommand command, QSet<QString> tables,
                 typename async::Stream<Rows>::OnData onData, typename async::Stream<Rows>::OnError onError)
        : core_(std::move(core)), command_(std::move(command)), tables_(std::move(tables)), onData_(std::move(onData)),
          onError_(std::move(onError)) {}

    const QSet<QString> &tables() const override { return tables_; }

    void changed(quint64 sequence) override {
        if (stopped_) return;
        wanted_ = std::max(wanted_, sequence);
        // With seen_ at 5, change 7 fetches at once. If 8 arrives during that fetch it only raises
        // wanted_, and delivered() fetches again when the rows came back at 7.
        if (!inFlight_ && wanted_ > seen_) fetch();
    }
    void stop() override { stopped_ = true; }

    void fetch() {
        auto core = core_.lock();
        if (!core || stopped_) return;
        inFlight_ = true;
        // Rows and sequence are read in the same job, so no other job can commit between them and
        // make the sequence claim more than the rows hold.
        auto reply = core->template request<Fetched>([command = command_](SqliteConnection &c) {
            auto rows = readRows<T>(c, command);
            return Fetched{std::move(rows), c.changeSequence()};
        });
        // A weak reference lets a removed watcher be destroyed while its request is pending; the
        // late reply is then dropped.
        std::weak_ptr<QueryWatcher> weak = this->weak_from_this();
        reply->callback = [weak](Reply<Fetched> &r) {
            if (auto self = weak.lock()) self->delivered(r);
        };
        if (reply->done) reply->complete(); // refused at once (closed)
    }

private:
    void delivered(Reply<Fetched> &reply) {
        inFlight_ = false;
        if (stopped_) return;
        if (reply.error) {
            seen_ = std::max(seen_, wanted_); // no retry loop on a lasting failure
            if (onError_) onError_(reply.error);
        } else {
            seen_ = reply.value->second;
            onData_(reply.value->first);
        }
        // stopped_ is tested again because the callback just run may have stopped this watcher.
        if (!stopped_ && wanted_ > seen_) fetch();
    }

    std::weak_ptr<Core> core_;
    SqlCommand command_;
    QSet<QString> tables_;
    typename async::Stream<Rows>::OnData onData_;
    typename async::Stream<Rows>::OnError onError_;
    bool inFlight_ = false;
    bool stopped_ = false;
    quint64 seen_ = 0;
    quint64 wanted_ = 0;
};

// Starts one listening of a watched query.
template <typename T>
async::Subscription watchQuery(const std::weak_ptr<Core> &weak, const SqlCommand &command, const QSet<QString> &tables,
                               typename async::Stream<std::vector<typename T::RowType>>::OnData onData,
                               typename async::Stream<std::vector<typename T::RowType>>::OnError onError) {
    auto core = weak.lock();
    if (!core || core->isClosed()) {
        if (onError) onError(std::make_exception_ptr(DatabaseClosedError()));
        return {};
    }
    auto watcher = std::make_shared<QueryWatcher<T>>(weak, command, tables, std::move(onData), std::move(onError));
    // Registering comes before the first fetch, so a commit between the two reaches changed()
    // instead of being missed.
    const auto id = core->streams().add(watcher);
    watcher->fetch();
    // The store is held weakly, so a subscription may outlive the core and then has nothing to
    // remove.
    return async::Subscription([store = core->streamsRef(), id] {
        if (auto s = store.lock()) s->remove(id);
    });
}

} // namespace db::detail
