#pragma once

// The watched queries of a database, on the thread that owns it.

#include <QSet>
#include <QString>

#include <map>
#include <memory>

namespace db::detail {

class StreamStore {
public:
    class Watcher {
    public:
        virtual ~Watcher() = default;
        virtual const QSet<QString> &tables() const = 0;
        // Tables of this watcher changed; `sequence` numbers the change.
        virtual void changed(quint64 sequence) = 0;
        virtual void stop() = 0;
    };

    quint64 add(std::shared_ptr<Watcher> watcher);
    void remove(quint64 id);
    // Tells every watcher of one of these tables.
    void notify(quint64 sequence, const QSet<QString> &tables);
    // Stops every watcher; later changes reach nobody.
    void close();
    bool isClosed() const { return closed_; }

private:
    std::map<quint64, std::shared_ptr<Watcher>> watchers_;
    quint64 nextId_ = 1;
    bool closed_ = false;
};

} // namespace db::detail
