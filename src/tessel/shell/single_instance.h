#pragma once
// One running instance per program file, and one per data root.
//
// The program's key is the lowercase MD5 hex digest of its full path (in the system code page).
// The first instance holds a lock file named by the key in the user's runtime folder and listens
// on a local socket of the same name there; a second start finds the lock taken, asks the running instance to bring its main
// window to the front and ends. Separately, the instance locks its data root, so that two full
// instances (two program paths with the same DefPath and program name) never share one.

#include <QObject>

#include <memory>
#include <string>

class QLocalServer;
class QLockFile;

namespace tessel {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Result {
        First,          // this process is the running instance
        RaisedOther,    // another instance runs; it was asked to come to the front
        Unreachable,    // another instance holds the lock but does not answer
    };

    explicit SingleInstance(const std::string& programPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    const std::string& key() const { return key_; }

    Result acquire();
    // False when another instance already uses the data root.
    bool lockDataRoot(const std::string& dataRoot);

signals:
    // A later start asked this instance to show its main window.
    void raiseRequested();

private:
    void onConnection();

    std::string key_;
    std::unique_ptr<QLockFile> programLock_;
    std::unique_ptr<QLockFile> dataRootLock_;
    QLocalServer* server_ = nullptr;
};

// The MD5 key of a program path.
std::string instanceKey(const std::string& programPath);
// The lock file of a key.
std::string instanceLockFile(const std::string& key);

} // namespace tessel
