#include "ordaxis/core/char_buf.h"

#include <cstring>

namespace ordaxis {

static_assert(sizeof(CharBuf) == 24, "a record text is three words with its inside block");
static_assert(offsetof(CharBuf, inside) == 0 && sizeof(CharBuf::inside) + sizeof(bool) == 16,
              "the inside block and the byte after it are read as two words");

CharBuf::CharBuf(const CharBuf& other) : CharBuf()
{
    *this = other;
}

CharBuf& CharBuf::operator=(const CharBuf& other)
{
    if (this == &other)
        return *this;
    if (!other.text) {
        Free();
        return *this;
    }
    const auto n = static_cast<std::uint32_t>(std::strlen(other.text));
    if (n == 0) {
        // Assign would keep the old text; an explicit copy of an empty text empties this one.
        Free();
        inside[0] = '\0';
        text = inside;
        return *this;
    }
    Assign(other.text, n);
    return *this;
}

char* CharBuf::makeRoom(std::uint32_t length)
{
    // A borrowed text is simply replaced: this buffer never writes into or frees it.
    if (ownsHeap())
        freeBlock();
    if (length <= kInline) {
        text = inside;
    } else {
        const std::uint32_t size = length + 1;
        char* block = new char[kHead + size];
        std::memcpy(block, &size, sizeof size);
        text = block + kHead;
    }
    return text;
}

void CharBuf::Free()
{
    if (ownsHeap())
        freeBlock();
    text = nullptr;
    borrowed = false;
}

} // namespace ordaxis
