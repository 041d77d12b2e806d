#pragma once
// Files of the chart control's tests: paths in the test's scratch folder, whole-file reads and
// writes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>

namespace plotrixtest {

inline std::u16string scratchPath(const char* name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    return (dir + "/" + name).toStdU16String();
}

inline QByteArray readAll(const std::u16string& path)
{
    QFile f(QString::fromStdU16String(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const std::u16string& path, const QByteArray& bytes)
{
    QFile f(QString::fromStdU16String(path));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace plotrixtest
