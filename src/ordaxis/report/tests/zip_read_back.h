#pragma once
// Reads an archive back with Python's zipfile (an outside reader, CRCs checked): every entry
// name in order, then "True" or "False" for whether any entry's content holds `secret`.

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>

namespace ordaxistest {

inline QStringList zipReadBack(const std::filesystem::path& archive, const char* secret)
{
    QProcess python;
    python.start("python3", {"-c", "import sys, zipfile\n"
                                   "z = zipfile.ZipFile(sys.argv[1])\n"
                                   "assert z.testzip() is None\n"
                                   "for n in z.namelist(): print(n)\n"
                                   "print(any(sys.argv[2].encode() in z.read(n) for n in z.namelist()))",
                             QString::fromStdString(archive.string()), QString::fromLatin1(secret)});
    python.waitForFinished(20000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
}

} // namespace ordaxistest
