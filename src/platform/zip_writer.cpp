// The ZIP archive writer over libzip.
#include "platform/zip_writer.h"

#include <zip.h>

namespace platform {

// An archive that was never closed is dropped without being written.
ZipWriter::~ZipWriter()
{
    if (archive_)
        zip_discard(archive_);
}

// Returns false in every case, so callers can end with "|| fail(...)". It reads the message from
// the archive and so must run before that is discarded.
bool ZipWriter::fail(const char* what)
{
    error_ = std::string(what) + ": " + (archive_ ? zip_strerror(archive_) : "no archive");
    return false;
}

bool ZipWriter::create(const std::string& path)
{
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    // A failed open leaves no archive to ask, so the message is made from this code.
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        error_ = "cannot create " + path + ": " + zip_error_strerror(&err);
        zip_error_fini(&err);
        return false;
    }
    error_.clear();
    return true;
}

bool ZipWriter::addFolder(const std::string& name)
{
    if (!archive_)
        return fail("add folder");
    std::string entry = name;
    if (entry.empty() || entry.back() != '/')
        entry += '/';
    return zip_dir_add(archive_, entry.c_str(), ZIP_FL_ENC_UTF_8) >= 0 || fail("add folder");
}

bool ZipWriter::addFile(const std::string& name, const std::string& path)
{
    if (!archive_)
        return fail("add file");
    // libzip reads the file only when the archive is closed, so it must stay in place until
    // close().
    zip_source_t* source = zip_source_file(archive_, path.c_str(), 0, -1);
    if (!source)
        return fail("add file");
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it must be
        // freed here.
        zip_source_free(source);
        return fail("add file");
    }
    // libzip's own default is the best (and slowest) level; zlib's default level 6 packs these
    // text logs about as small at twice the speed or more.
    return zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) == 0 ||
           fail("add file");
}

bool ZipWriter::close()
{
    if (!archive_)
        return fail("close");
    if (zip_close(archive_) == 0) {
        archive_ = nullptr;
        return true;
    }
    fail("close");
    // A failed zip_close() leaves the archive open, so it is discarded here. Either way close()
    // ends with no archive, and create() must come before further adds.
    zip_discard(archive_);
    archive_ = nullptr;
    return false;
}

} // namespace platform
