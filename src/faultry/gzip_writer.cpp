/*
 * Compresses one block of memory into a file descriptor without touching the heap at write time.
 * The constructor allocates the arena and the output buffer; write() then rewinds the arena, lets
 * zlib carve its state from it through allocate(), and drains the output buffer after each deflate
 * step. Both buffers are shared by all calls on an object, so two writes must not overlap.
 */
#include "faultry/gzip_writer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace faultry {

namespace {

constexpr int kWindowBits = 15 + 16;   // gzip wrapper
constexpr int kMemLevel = 8;
// deflate needs (1 << (windowBits + 2)) + (1 << (memLevel + 9)) bytes plus its state.
constexpr std::size_t kArenaSize = (std::size_t{1} << 17) + (std::size_t{1} << 17) + 64 * 1024;
constexpr std::size_t kOutSize = 16 * 1024;

// A write may take only part of the data, so the rest is offered again; EINTR just repeats the
// call.
bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

GzipWriter::GzipWriter()
    : arena_(new unsigned char[kArenaSize]), arenaSize_(kArenaSize), out_(new unsigned char[kOutSize])
{
    // Touch the memory now, so the pages exist before a crash needs them.
    std::memset(arena_.get(), 0, arenaSize_);
    std::memset(out_.get(), 0, kOutSize);
}

GzipWriter::~GzipWriter() = default;

void* GzipWriter::allocate(void* opaque, unsigned items, unsigned size)
{
    auto* self = static_cast<GzipWriter*>(opaque);
    // Rounds up to a multiple of 16 to keep every block aligned: 20 bytes take 32.
    std::size_t bytes = (static_cast<std::size_t>(items) * size + 15) & ~std::size_t{15};
    if (self->arenaUsed_ + bytes > self->arenaSize_)
        return Z_NULL;
    void* p = self->arena_.get() + self->arenaUsed_;
    self->arenaUsed_ += bytes;
    return p;
}

void GzipWriter::release(void*, void*)
{
    // The arena is reset as a whole when the next stream starts.
}

bool GzipWriter::write(int fd, const void* data, std::size_t size)
{
    // Drops the previous stream's blocks, as release() frees nothing.
    arenaUsed_ = 0;
    z_stream stream{};
    stream.zalloc = &GzipWriter::allocate;
    stream.zfree = &GzipWriter::release;
    stream.opaque = this;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = static_cast<uInt>(size);
    bool ok = true;
    int status = Z_OK;
    // Z_FINISH is repeated with an emptied output buffer until zlib reports the end; Z_OK here
    // only means that more output is waiting.
    while (ok && status != Z_STREAM_END) {
        stream.next_out = out_.get();
        stream.avail_out = kOutSize;
        status = deflate(&stream, Z_FINISH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            ok = false;
        else
            ok = writeAll(fd, out_.get(), kOutSize - stream.avail_out);
    }
    deflateEnd(&stream);
    return ok;
}

} // namespace faultry
