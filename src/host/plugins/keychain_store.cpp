/*
 * Reads, writes and removes secrets as asynchronous keychain jobs. Each operation creates a job
 * for its key and hands it to runJob, which starts it, waits and returns a copied outcome. The
 * operation then turns the error code into a result or a SecureStoreError.
 */
#include "keychain_store.h"

#include "linux_plugins.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace host::plugins {
// Named: the store's coroutine frames hold these.
namespace keychain_jobs {

// Copied out of the job, so callers have no need of the job once it is due for deletion.
struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text; // read jobs only
};

// Runs a job we own and waits for it, within the time limit.
platform::Task<JobOutcome> runJob(QKeychain::Job *job, std::chrono::milliseconds timeout) {
    // The job must outlive its finished signal, because its error and text are read afterwards;
    // runJob releases it itself.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // The wait is set up before the job starts, so the signal cannot be missed.
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout);
    job->start();
    const auto done = co_await std::move(finished);
    if (!done) {
        // Let the job end on its own, then release it.
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        // The job is not cancelled: a write reported as failed here may still reach the keyring
        // later.
        throw platform::SecureStoreError(QStringLiteral("El almacén seguro no respondió a tiempo"));
    }
    JobOutcome outcome{job->error(), job->errorString(), {}};
    if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(job)) outcome.text = reader->textData();
    job->deleteLater();
    co_return outcome;
}

} // namespace keychain_jobs

using keychain_jobs::JobOutcome;
using keychain_jobs::runJob;

platform::Task<std::optional<QString>> KeychainStore::read(const QString &key) {
    auto *job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    const auto outcome = co_await runJob(job, timeout_);
    // A key that was never stored is an ordinary answer, not a failure.
    if (outcome.error == QKeychain::EntryNotFound) co_return std::nullopt;
    if (outcome.error != QKeychain::NoError) throw platform::SecureStoreError(outcome.errorString);
    co_return outcome.text;
}

platform::Task<void> KeychainStore::write(const QString &key, const QString &value) {
    auto *job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    const auto outcome = co_await runJob(job, timeout_);
    if (outcome.error != QKeychain::NoError) throw platform::SecureStoreError(outcome.errorString);
}

platform::Task<void> KeychainStore::remove(const QString &key) {
    auto *job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    const auto outcome = co_await runJob(job, timeout_);
    // Removing a key that is not there counts as done, so a removal can be repeated.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        throw platform::SecureStoreError(outcome.errorString);
}

void registerSecureStorage(platform::PluginRegistrar &r) {
    r.services().secureStore = std::make_shared<KeychainStore>();
    r.markRegistered();
}

} // namespace host::plugins
