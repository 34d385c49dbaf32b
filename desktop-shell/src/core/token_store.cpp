/*
 * Stores, reads and deletes text entries in the system credential store through QtKeychain jobs,
 * reporting each outcome to the caller's callback once the job emits finished. Every job is a
 * child of the store and its connection uses the store as context, so a job is destroyed with the
 * store and its callback no longer runs afterwards.
 */
#include "core/token_store.h"

#include <qt6keychain/keychain.h>

namespace qv {

namespace {
QString describe(const QKeychain::Job& job) {
    // A missing backend gets its own prefix, apart from other failures of the store.
    if (job.error() == QKeychain::NoBackendAvailable)
        return QStringLiteral("no credential store is available: ") + job.errorString();
    return QStringLiteral("credential store: ") + job.errorString();
}
}  // namespace

TokenStore::TokenStore(QString service, QObject* parent) : QObject(parent), service_(std::move(service)) {}

void TokenStore::store(const QString& key, const QString& value, std::function<void(const QString&)> done) {
    auto* job = new QKeychain::WritePasswordJob(service_, this);
    job->setKey(key);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        done(j->error() == QKeychain::NoError ? QString() : describe(*j));
    });
    job->start();
}

void TokenStore::load(const QString& key,
                      std::function<void(const std::optional<QString>&, const QString&)> done) {
    auto* job = new QKeychain::ReadPasswordJob(service_, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        // Besides the missing entry, any other failure also gives no value, together with the
        // describe text; only a clean read delivers the stored text.
        if (j->error() == QKeychain::EntryNotFound) {
            done(std::nullopt, QString());
        } else if (j->error() != QKeychain::NoError) {
            done(std::nullopt, describe(*j));
        } else {
            // The job was created as a ReadPasswordJob above, so the downcast holds.
            done(static_cast<QKeychain::ReadPasswordJob*>(j)->textData(), QString());
        }
    });
    job->start();
}

void TokenStore::remove(const QString& key, std::function<void(const QString&)> done) {
    auto* job = new QKeychain::DeletePasswordJob(service_, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        // Removing what is not there leaves the store as asked.
        done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound ? QString()
                                                                                        : describe(*j));
    });
    job->start();
}

}  // namespace qv
