#pragma once

// The native services App uses, as interfaces. The host registers the real implementations;
// tests register fakes. This header is shared by App and the host: keep it self-contained.

#include "core/async/stream.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace platform {

template <typename T = void> using Task = QCoro::Task<T>;

// A failure of a native service, with its text.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A failure of the secure store (no keychain service, locked, refused, no answer in time),
// with the keychain's own text. Never carries a stored value.
class SecureStoreError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// Short sound playback of an application asset. Never fails: no audio device means silence.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &asset) = 0; // e.g. ":/assets/audio/beep.wav"
};

enum class ConnectionType { wifi, ethernet, mobile, vpn, bluetooth, other, none };

// Network connectivity: the current list of connection types and a stream of changes.
class ConnectivityMonitor {
public:
    virtual ~ConnectivityMonitor() = default;
    virtual Task<QList<ConnectionType>> checkConnectivity() = 0;
    virtual async::Stream<QList<ConnectionType>> changes() = 0;
};

// Device information: the machine's stable identifier, or none.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual Task<std::optional<QString>> systemGuid() = 0;
};

// The open-file dialog refuses a larger file, with this text, before reading it.
inline constexpr qint64 kMaxPickedFileBytes = 10 * 1024 * 1024;
inline const QString pickedFileTooLarge = QStringLiteral("El archivo pesa más de 10 MB: elegí uno más chico.");

struct PickedFile {
    QString name; // file name without folders
    QByteArray bytes;
};

// Open-file and save-file dialogs. A cancelled dialog gives none.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // `extensions` without dots ("csv", "xlsx"); empty means any file. A file larger than
    // kMaxPickedFileBytes fails with PlatformError(pickedFileTooLarge).
    virtual Task<std::optional<PickedFile>> openFile(const QString &title, const QStringList &extensions) = 0;
    // Writes `bytes` where the user chose; gives the path, or none when cancelled.
    virtual Task<std::optional<QString>> saveFile(const QString &title, const QString &suggestedName,
                                                  const QByteArray &bytes, const QStringList &extensions) = 0;
};

// Secure key-value store. A failure of the store raises SecureStoreError.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual Task<std::optional<QString>> read(const QString &key) = 0;
    virtual Task<void> write(const QString &key, const QString &value) = 0;
    virtual Task<void> remove(const QString &key) = 0; // removing a missing entry succeeds
};

// Printing and sharing of PDF documents.
class Printing {
public:
    virtual ~Printing() = default;
    using BuildPdf = std::function<Task<QByteArray>(QPageSize)>;
    // Opens the print dialog; `build` makes the document for the page format it is given.
    // Completes when the dialog does: true when printed, false when cancelled.
    virtual Task<bool> layoutPdf(const QString &jobName, BuildPdf build) = 0;
    // Offers the bytes to the user under `fileName` (a save-as dialog on the desktop).
    virtual Task<bool> sharePdf(const QByteArray &bytes, const QString &fileName) = 0;
};

// Opens a URL in the browser or the registered application; answers whether it opened.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual Task<bool> open(const QUrl &url) = 0;
};

// Keeps the screen on while enabled.
class WakeLock {
public:
    virtual ~WakeLock() = default;
    virtual Task<void> enable() = 0;
    virtual Task<void> disable() = 0;
    virtual bool enabled() const = 0;
};

enum class AppLifecycleState { resumed, inactive, hidden, paused };

// The application's lifecycle: resumed when it is in the foreground.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    virtual AppLifecycleState current() const = 0;
    virtual async::Stream<AppLifecycleState> changes() = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

// Every native service of the run. Empty members are services nobody registered.
struct Services {
    std::shared_ptr<SoundPlayer> sound;
    std::shared_ptr<ConnectivityMonitor> connectivity;
    std::shared_ptr<DeviceInfo> deviceInfo;
    std::shared_ptr<FileDialogs> fileDialogs;
    std::shared_ptr<SecureStore> secureStore;
    std::shared_ptr<Printing> printing;
    std::shared_ptr<UrlLauncher> urlLauncher;
    std::shared_ptr<WakeLock> wakeLock;
    std::shared_ptr<AppLifecycle> lifecycle;
    std::shared_ptr<Clipboard> clipboard;
};

} // namespace platform
