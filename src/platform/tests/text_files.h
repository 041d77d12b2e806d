#pragma once
// Whole files as text, for tests that check what a program wrote or give it a file to read.

#include <QFile>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

// The file's bytes; empty when it cannot be read.
inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes, making the folders on the way.
inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace platform::testing
