#include "ordaxis/core/char_buf.h"

#include <cstring>

namespace ordaxis {

static_assert(sizeof(CharBuf) == 16, "a record text is two words: the inside block ends with the place byte");

CharBuf::CharBuf(const CharBuf& other) : CharBuf()
{
    *this = other;
}

CharBuf& CharBuf::operator=(const CharBuf& other)
{
    if (this == &other)
        return *this;
    const char* source = other.text();
    if (!source) {
        Free();
        return *this;
    }
    const auto n = static_cast<std::uint32_t>(std::strlen(source));
    if (n == 0) {
        // Assign would keep the old text; an explicit copy of an empty text empties this one.
        Free();
        std::memset(bytes_, 0, sizeof bytes_);
        return *this;
    }
    Assign(source, n);
    return *this;
}

char* CharBuf::makeRoom(std::uint32_t length)
{
    // A borrowed text is simply replaced: this buffer never writes into or frees it.
    if (place() == Place::Heap)
        freeBlock();
    if (length <= kInline) {
        std::memset(bytes_, 0, sizeof bytes_);
        return bytes_;
    }
    const std::uint32_t size = length + 1;
    char* block = new char[kHead + size];
    std::memcpy(block, &size, sizeof size);
    setPointer(block + kHead, Place::Heap);
    return block + kHead;
}

void CharBuf::Free()
{
    if (place() == Place::Heap)
        freeBlock();
    setPointer(nullptr, Place::None);
}

void CharBuf::Borrow(const char* foreign)
{
    if (place() == Place::Heap)
        freeBlock();
    // Never written through: Assign and makeRoom replace a borrowed text before writing.
    setPointer(const_cast<char*>(foreign), foreign ? Place::Borrowed : Place::None);
}

} // namespace ordaxis
