/*
 * Stands in for the native services with in-memory objects that a test steers and inspects through
 * public fields. Where a fake records a call and can also fail or be cancelled, the record comes
 * first, so unsuccessful attempts show up too. Connectivity and lifecycle also push changes to
 * listeners through a stream controller. FakePlatform creates the whole set and hands the same
 * shared objects to the application, so a flag changed in the middle of a test affects the next
 * call.
 */
#pragma once

// Fakes of every native service, recording their calls.

#include "core/platform/services.h"

#include <QMap>

#include <deque>
#include <vector>

namespace test {

class FakeSoundPlayer : public platform::SoundPlayer {
public:
    void play(const QString &asset) override { played.push_back(asset); }
    std::vector<QString> played;
};

class FakeConnectivity : public platform::ConnectivityMonitor {
public:
    platform::Task<QList<platform::ConnectionType>> checkConnectivity() override {
        ++checks;
        co_return QList<platform::ConnectionType>(current); // a copy: co_return of an lvalue moves from it
    }
    async::Stream<QList<platform::ConnectionType>> changes() override { return controller.stream(); }
    // Sets the current state and reports it as a change.
    void set(QList<platform::ConnectionType> types) {
        // Stored before it is announced, so a listener that reacts by calling checkConnectivity()
        // gets the new state.
        current = types;
        controller.add(types);
    }
    // Online is reported as a single wifi connection and offline as a list holding `none`, not as
    // an empty list.
    void setOnline(bool online) { set({online ? platform::ConnectionType::wifi : platform::ConnectionType::none}); }

    QList<platform::ConnectionType> current{platform::ConnectionType::wifi};
    int checks = 0;
    async::StreamController<QList<platform::ConnectionType>> controller;
};

class FakeDeviceInfo : public platform::DeviceInfo {
public:
    platform::Task<std::optional<QString>> systemGuid() override {
        // Counted before the failure check, so failed lookups are included.
        ++lookups;
        if (fail) throw platform::PlatformError(QStringLiteral("device info failed"));
        co_return std::optional<QString>(guid);
    }
    // Set it to nullopt to have systemGuid() succeed without an identifier.
    std::optional<QString> guid = QStringLiteral("3d1219c7c4c5404aaa1f6d2a48adfda4");
    bool fail = false;
    int lookups = 0;
};

class FakeFileDialogs : public platform::FileDialogs {
public:
    struct SaveCall {
        QString title, suggestedName;
        QByteArray bytes;
        QStringList extensions;
    };
    // Answers come off the front of `nextOpen`, one per call. An empty queue gives nullopt, and so
    // does a queued nullopt, which lets a test place an answer without a file between others: with
    // {nullopt, file}, the first call returns nothing and the second returns the file.
    platform::Task<std::optional<platform::PickedFile>> openFile(const QString &title,
                                                                 const QStringList &extensions) override {
        openCalls.push_back({title, extensions});
        if (nextOpen.empty()) co_return std::nullopt;
        auto f = nextOpen.front();
        // Removed before the size check, so a refused file is not offered again by the next call.
        nextOpen.pop_front();
        // As the platform's dialog: a file over the limit is refused before it is read.
        if (f && f->bytes.size() > platform::kMaxPickedFileBytes) throw platform::PlatformError(platform::pickedFileTooLarge);
        co_return f;
    }
    // Writes nothing to disk: the bytes are kept in `saveCalls` and the returned path is only
    // "/tmp/" plus the suggested name. When both flags are set, `failSave` wins over `cancelSave`.
    platform::Task<std::optional<QString>> saveFile(const QString &title, const QString &suggestedName,
                                                    const QByteArray &bytes, const QStringList &extensions) override {
        saveCalls.push_back({title, suggestedName, bytes, extensions});
        if (failSave) throw platform::PlatformError(QStringLiteral("no se pudo escribir el archivo"));
        if (cancelSave) co_return std::nullopt;
        co_return QStringLiteral("/tmp/") + suggestedName;
    }
    std::deque<std::optional<platform::PickedFile>> nextOpen; // answers of the next open dialogs
    bool cancelSave = false;
    bool failSave = false; // the save dialog fails
    std::vector<std::pair<QString, QStringList>> openCalls;
    std::vector<SaveCall> saveCalls;
};

// The keychain in memory. Each operation can be made to fail.
class FakeSecureStore : public platform::SecureStore {
public:
    platform::Task<std::optional<QString>> read(const QString &key) override {
        calls.push_back(QStringLiteral("read ") + key);
        if (failReads) throw platform::SecureStoreError(QStringLiteral("keychain read failed"));
        // Checks for the key itself, so a stored empty string is returned as a value and only a
        // missing key gives nullopt.
        if (!values.contains(key)) co_return std::nullopt;
        co_return values.value(key);
    }
    platform::Task<void> write(const QString &key, const QString &value) override {
        calls.push_back(QStringLiteral("write ") + key);
        // A failed write leaves the earlier value in place, although the attempt is already in
        // `calls`.
        if (failWrites) throw platform::SecureStoreError(QStringLiteral("keychain write failed"));
        values.insert(key, value);
        co_return;
    }
    platform::Task<void> remove(const QString &key) override {
        // Logged under the word "delete", not the method's name; tests that compare `calls` must
        // expect that.
        calls.push_back(QStringLiteral("delete ") + key);
        if (failDeletes) throw platform::SecureStoreError(QStringLiteral("keychain delete failed"));
        values.remove(key);
        co_return;
    }
    QMap<QString, QString> values;
    bool failReads = false, failWrites = false, failDeletes = false;
    // One entry per operation, in call order, as the operation and the key, for example "write
    // auth_token". Values are not included.
    std::vector<QString> calls;
};

class FakePrinting : public platform::Printing {
public:
    struct Job {
        QString name;
        QByteArray pdf;
    };
    platform::Task<bool> layoutPdf(const QString &jobName, BuildPdf build) override {
        // Builds the document for A4 and waits for it, so `printed` holds the finished bytes. An
        // error thrown by `build` leaves no job behind.
        const QByteArray pdf = co_await build(QPageSize(QPageSize::A4));
        printed.push_back({jobName, pdf});
        co_return !cancel;
    }
    // Uses the same Job record as printing, with the file name in `name`.
    platform::Task<bool> sharePdf(const QByteArray &bytes, const QString &fileName) override {
        shared.push_back({fileName, bytes});
        co_return !cancel;
    }
    // Makes both operations return false; the job is still recorded, so a test can examine what
    // would have been printed or shared.
    bool cancel = false;
    std::vector<Job> printed;
    std::vector<Job> shared;
};

class FakeUrlLauncher : public platform::UrlLauncher {
public:
    // Opens no browser. The URL is kept even when `succeed` is false.
    platform::Task<bool> open(const QUrl &url) override {
        opened.push_back(url);
        co_return succeed;
    }
    bool succeed = true;
    std::vector<QUrl> opened;
};

class FakeWakeLock : public platform::WakeLock {
public:
    platform::Task<void> enable() override {
        on = true;
        ++enables;
        co_return;
    }
    platform::Task<void> disable() override {
        on = false;
        ++disables;
        co_return;
    }
    bool enabled() const override { return on; }
    // A plain flag, not a nesting count: two enables followed by one disable leave it false, while
    // `enables` is 2 and `disables` is 1.
    bool on = false;
    int enables = 0, disables = 0;
};

class FakeLifecycle : public platform::AppLifecycle {
public:
    platform::AppLifecycleState current() const override { return state; }
    async::Stream<platform::AppLifecycleState> changes() override { return controller.stream(); }
    void set(platform::AppLifecycleState s) {
        // Updated before the event goes out, so current() already agrees with what listeners
        // receive.
        state = s;
        controller.add(s);
    }
    platform::AppLifecycleState state = platform::AppLifecycleState::resumed;
    async::StreamController<platform::AppLifecycleState> controller;
};

class FakeClipboard : public platform::Clipboard {
public:
    void setText(const QString &t) override { value = t; }
    QString text() const override { return value; }
    QString value;
};

// One fake of each service, ready to install.
struct FakePlatform {
    std::shared_ptr<FakeSoundPlayer> sound = std::make_shared<FakeSoundPlayer>();
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    std::shared_ptr<FakeDeviceInfo> deviceInfo = std::make_shared<FakeDeviceInfo>();
    std::shared_ptr<FakeFileDialogs> fileDialogs = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeSecureStore> secureStore = std::make_shared<FakeSecureStore>();
    std::shared_ptr<FakePrinting> printing = std::make_shared<FakePrinting>();
    std::shared_ptr<FakeUrlLauncher> urlLauncher = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeWakeLock> wakeLock = std::make_shared<FakeWakeLock>();
    std::shared_ptr<FakeLifecycle> lifecycle = std::make_shared<FakeLifecycle>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();

    // Copies the shared pointers, not the fakes, so the test and the application work on the same
    // objects. The list is positional and must follow the order that platform::Services expects.
    platform::Services services() const {
        return {sound, connectivity, deviceInfo, fileDialogs, secureStore, printing, urlLauncher, wakeLock,
                lifecycle, clipboard};
    }
};

} // namespace test
