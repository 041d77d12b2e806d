#pragma once
// Where the demo sync server keeps what it was sent: below its root folder, one folder per
// company, software and user (names reduced to letters, digits, '.', '_' and '-'), holding the
// last configuration file ("config", its name in "config.name") and the log files ("logs/").
// Files are written whole through a temporary file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace syncsim {

class Storage {
public:
    explicit Storage(QString root) : root_(std::move(root)) {}

    static QString SafeName(const QByteArray& name);

    bool StoreConfig(const QByteArray& compid, const QByteArray& softn, const QByteArray& user,
                     const QByteArray& fileName, const QByteArray& content);
    bool StoreLog(const QByteArray& compid, const QByteArray& softn, const QByteArray& user,
                  const QByteArray& fileName, const QByteArray& content);

    struct Config {
        QByteArray fileName;
        QByteArray content;
    };
    std::optional<Config> LoadConfig(const QByteArray& compid, const QByteArray& softn, const QByteArray& user) const;

private:
    QString folder(const QByteArray& compid, const QByteArray& softn, const QByteArray& user) const;
    static bool write(const QString& path, const QByteArray& content);

    QString root_;
};

} // namespace syncsim
