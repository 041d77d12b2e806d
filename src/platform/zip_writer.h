#pragma once
// Writing a ZIP archive, over libzip: create an archive at a path, add folder entries and files
// under names, close it. The entries are compressed (deflate) when the archive is closed, so
// close() does the work and may take long; run it off the UI thread for large folders. The
// archive appears only when close() succeeds: libzip writes a temporary file beside it and
// renames it into place, so a failed close leaves no half-written archive.

#include <string>

struct zip;

namespace platform {

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();   // an archive not closed is discarded
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a new archive at path (an existing file there is replaced at close).
    bool create(const std::string& path);
    // A folder entry; the name gets its trailing '/' here when it lacks one.
    bool addFolder(const std::string& name);
    // The file at path, read at close(), stored under name.
    bool addFile(const std::string& name, const std::string& path);
    // Writes the archive; false when it could not be written (nothing is left at the path then).
    bool close();

    // What the last failing call said.
    const std::string& error() const { return error_; }

private:
    bool fail(const char* what);

    zip* archive_ = nullptr;
    std::string error_;
};

} // namespace platform
