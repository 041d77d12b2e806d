#pragma once
// Writes a gzip stream to an open file descriptor from memory set aside in advance: zlib's
// allocations come from a fixed arena, so the writer works inside a signal handler where the
// heap may be broken.

#include <cstddef>
#include <memory>

namespace faultry {

class GzipWriter {
public:
    GzipWriter();
    ~GzipWriter();
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;

    // Compresses data into fd as one gzip member. False when compression or a write failed.
    bool write(int fd, const void* data, std::size_t size);

private:
    static void* allocate(void* opaque, unsigned items, unsigned size);
    static void release(void* opaque, void* address);

    std::unique_ptr<unsigned char[]> arena_;
    std::size_t arenaSize_;
    std::size_t arenaUsed_ = 0;
    std::unique_ptr<unsigned char[]> out_;
};

} // namespace faultry
