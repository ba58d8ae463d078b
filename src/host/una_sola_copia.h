#pragma once

// One copy of the program per user and computer. A business's kept writes and held charges live
// in files a running copy reads once and rewrites whole: a second copy on the same data would
// overwrite what the first kept. The second start says the program is already open and ends.

#include <QString>

#include <memory>

class QLockFile;

namespace host {

class UnaSolaCopia {
public:
    UnaSolaCopia();
    ~UnaSolaCopia();
    UnaSolaCopia(const UnaSolaCopia &) = delete;
    UnaSolaCopia &operator=(const UnaSolaCopia &) = delete;

    // Takes the lock in `directorio` (the application data directory) for as long as this object
    // lives; false when another running copy holds it. A lock left by a copy that ended without
    // releasing it is taken over.
    bool tomar(const QString &directorio);

    static QString mensaje();

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace host
