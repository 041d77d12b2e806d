#pragma once
// A folder that refuses new files for as long as the object lives: read-only permissions, and
// for root (whom permissions do not stop) the immutable attribute.

#include <QProcess>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace platformtest {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path))
    {
        chmod(path_.toLocal8Bit().constData(), 0555);
        if (geteuid() == 0)
            immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (immutable_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        chmod(path_.toLocal8Bit().constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // Whether new files are refused here.
    bool refuses() const { return geteuid() != 0 || immutable_; }

private:
    QString path_;
    bool immutable_ = false;
};

} // namespace platformtest
