/*
 * Keeps secrets by key in a map shared by the whole process and mirrors them to the desktop
 * keyring when one can be reached. A store changes the map first and then starts a keyring job it
 * does not wait for. A fetch looks in the map first and asks the keyring only on a miss. Job
 * results feed one flag, and once it drops both calls work from the map alone until the program
 * ends.
 */
#include "ordaxis/core/account_secrets.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <mutex>

namespace ordaxis::AccountSecrets {

namespace {

const QString kService = QStringLiteral("Tessel trading accounts");

std::mutex g_lock;
std::map<std::u16string, std::u16string> g_memory;
bool g_keyringAnswers = true;   // until a job says there is no keyring

bool keyringReachable()
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return g_keyringAnswers && bus && *bus && QCoreApplication::instance();
}

void noteResult(const QKeychain::Job& job)
{
    // Other errors, such as an entry that is not found, leave the flag up, so later calls still
    // try the keyring.
    if (job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::AccessDeniedByUser)
        g_keyringAnswers = false;
}

} // namespace

void store(const std::u16string& key, const std::u16string& secret)
{
    {
        std::lock_guard lock(g_lock);
        if (secret.empty())
            g_memory.erase(key);
        else
            g_memory[key] = secret;
    }
    if (!keyringReachable())
        return;
    // Written in the background: nobody waits for the keyring while the file is saved.
    QKeychain::Job* job = secret.empty() ? static_cast<QKeychain::Job*>(new QKeychain::DeletePasswordJob(kService))
                                         : new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdU16String(key));
    if (auto* write = qobject_cast<QKeychain::WritePasswordJob*>(job))
        write->setTextData(QString::fromStdU16String(secret));
    QObject::connect(job, &QKeychain::Job::finished, job, [](QKeychain::Job* done) { noteResult(*done); });
    job->start();
}

std::u16string fetch(const std::u16string& key)
{
    {
        // The lock covers the map lookup only. The event loop below may run handlers that call
        // store or fetch on this same thread, and a std::mutex cannot be locked twice by one
        // thread.
        std::lock_guard lock(g_lock);
        if (const auto it = g_memory.find(key); it != g_memory.end())
            return it->second;
    }
    if (!keyringReachable())
        return {};
    // Read at load time, before the user trades: a short wait, bounded.
    QKeychain::ReadPasswordJob job(kService);
    // Jobs delete themselves when finished by default; this one lives on the stack and is read
    // after the loop.
    job.setAutoDelete(false);
    job.setKey(QString::fromStdU16String(key));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    noteResult(job);
    if (job.error() != QKeychain::NoError)
        return {};
    std::u16string secret = job.textData().toStdU16String();
    std::lock_guard lock(g_lock);
    g_memory[key] = secret;
    return secret;
}

} // namespace ordaxis::AccountSecrets
