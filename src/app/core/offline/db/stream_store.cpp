/*
 * Keeps the running watchers by id and passes table changes on to them.
 */
#include "core/offline/db/stream_store.h"

#include <vector>

namespace db::detail {

quint64 StreamStore::add(std::shared_ptr<Watcher> watcher) {
    const auto id = nextId_++;
    // After close a watcher is stopped at once and its id names nothing.
    if (closed_)
        watcher->stop();
    else
        watchers_.emplace(id, std::move(watcher));
    return id;
}

void StreamStore::remove(quint64 id) {
    auto it = watchers_.find(id);
    if (it == watchers_.end()) return;
    auto watcher = std::move(it->second);
    watchers_.erase(it);
    watcher->stop();
}

void StreamStore::notify(quint64 sequence, const QSet<QString> &tables) {
    if (closed_) return;
    // The calls go to a separate list, so a watcher may add or remove watchers while it is told.
    std::vector<std::shared_ptr<Watcher>> affected;
    for (const auto &[id, w] : watchers_)
        if (w->tables().intersects(tables)) affected.push_back(w);
    for (const auto &w : affected) w->changed(sequence);
}

void StreamStore::close() {
    closed_ = true;
    auto watchers = std::exchange(watchers_, {});
    for (auto &[id, w] : watchers) w->stop();
}

} // namespace db::detail
