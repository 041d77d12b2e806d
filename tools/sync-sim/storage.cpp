/*
 * Turns company, software and user into a folder path, cleaning each part, so that storing and
 * loading meet at the same files. A folder holds one current configuration with its uploaded name
 * beside it, and logs under their own cleaned names.
 */
#include "storage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace syncsim {

QString Storage::SafeName(const QByteArray& name)
{
    QString out;
    // Goes byte by byte: "a/b" becomes "a_b", and a three-byte UTF-8 character becomes three
    // underscores.
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        out += ok ? QChar(c) : QChar('_');
    }
    // An empty part would drop a folder level, and ".." would climb out of one.
    if (out.isEmpty() || out == "." || out == "..") out = "_";
    return out;
}

QString Storage::folder(const QByteArray& compid, const QByteArray& softn, const QByteArray& user) const
{
    return root_ + "/" + SafeName(compid) + "/" + SafeName(softn) + "/" + SafeName(user);
}

bool Storage::write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(content);
    // The old file stays until this commit, which also fails if the write before it did.
    return f.commit();
}

bool Storage::StoreConfig(const QByteArray& compid, const QByteArray& softn, const QByteArray& user,
                          const QByteArray& fileName, const QByteArray& content)
{
    const QString dir = folder(compid, softn, user);
    // The uploaded name is stored as content, unchanged; the next upload replaces both files.
    return write(dir + "/config", content) && write(dir + "/config.name", fileName);
}

bool Storage::StoreLog(const QByteArray& compid, const QByteArray& softn, const QByteArray& user,
                       const QByteArray& fileName, const QByteArray& content)
{
    return write(folder(compid, softn, user) + "/logs/" + SafeName(fileName), content);
}

std::optional<Storage::Config> Storage::LoadConfig(const QByteArray& compid, const QByteArray& softn,
                                                   const QByteArray& user) const
{
    const QString dir = folder(compid, softn, user);
    QFile content(dir + "/config");
    QFile name(dir + "/config.name");
    if (!content.open(QIODevice::ReadOnly)) return std::nullopt;
    Config c;
    c.content = content.readAll();
    // Without a readable name file the configuration still loads, with an empty name.
    if (name.open(QIODevice::ReadOnly)) c.fileName = name.readAll();
    return c;
}

} // namespace syncsim
