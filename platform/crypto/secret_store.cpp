#include "platform/crypto/secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace secrets {
namespace {

// Long enough for a keyring that asks the user to unlock it; a store that answers at all
// answers well within it.
constexpr int kJobTimeoutMs = 30000;

QString& AbsenceReason() {
    static QString reason;
    return reason;
}

void MarkAbsent(const QString& reason) {
    if (AbsenceReason().isEmpty()) {
        AbsenceReason() = reason;
    }
}

QString ServiceName() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("nutricon") : name;
}

// Runs `job` to its end within the time limit. A job that outlives the limit is left to delete
// itself when it ends, since the store may still answer into it.
bool Finish(QKeychain::Job* job) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    const QMetaObject::Connection done =
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    timer.start(kJobTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(done);
    if (!finished) {
        job->setAutoDelete(true);
        MarkAbsent(QStringLiteral("the secret store did not answer within %1 s")
                       .arg(kJobTimeoutMs / 1000));
        return false;
    }
    return true;
}

// Whether the finished `job` reached the store; a missing entry counts as reached.
bool Reached(const QKeychain::Job& job) {
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) {
        return true;
    }
    MarkAbsent(job.errorString());
    return false;
}

template <typename Job>
Job* NewJob(const QString& key) {
    auto* job = new Job(ServiceName());
    job->setKey(key);
    return job;
}

}  // namespace

bool StoreAvailable() {
    if (!AbsenceReason().isEmpty()) {
        return false;
    }
    if (qEnvironmentVariable("NUTRICON_SECRET_STORE") == QLatin1String("settings")) {
        MarkAbsent(QStringLiteral("NUTRICON_SECRET_STORE=settings"));
        return false;
    }
    if (QCoreApplication::instance() == nullptr) {
        MarkAbsent(QStringLiteral("no application object to run the store's jobs"));
        return false;
    }
    // Without a session bus the Secret Service cannot answer; asking would only wait.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        MarkAbsent(QStringLiteral("no D-Bus session"));
        return false;
    }
    return true;
}

std::optional<QString> ReadSecret(const QString& key) {
    if (!StoreAvailable()) {
        return std::nullopt;
    }
    auto* job = NewJob<QKeychain::ReadPasswordJob>(key);
    if (!Finish(job)) {
        return std::nullopt;
    }
    std::optional<QString> secret;
    if (Reached(*job)) {
        secret = job->error() == QKeychain::NoError ? job->textData() : QString();
    }
    job->deleteLater();
    return secret;
}

bool WriteSecret(const QString& key, const QString& secret) {
    if (!StoreAvailable()) {
        return false;
    }
    auto* job = NewJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(secret);
    if (!Finish(job)) {
        return false;
    }
    const bool written = job->error() == QKeychain::NoError;
    if (!written) {
        MarkAbsent(job->errorString());
    }
    job->deleteLater();
    return written;
}

bool RemoveSecret(const QString& key) {
    if (!StoreAvailable()) {
        return false;
    }
    auto* job = NewJob<QKeychain::DeletePasswordJob>(key);
    if (!Finish(job)) {
        return false;
    }
    const bool removed = Reached(*job);
    job->deleteLater();
    return removed;
}

QString StoreAbsenceReason() {
    return AbsenceReason();
}

}  // namespace secrets
