#include "ordaxis/core/char_buf.h"

#include <cstring>

namespace ordaxis {

static_assert(sizeof(CharBuf) == 32, "a record text is four words with its inline block");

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
        small[0] = '\0';
        text = small;
        capacity = kInline + 1;
        return *this;
    }
    Assign(other.text, n);
    return *this;
}

char* CharBuf::makeRoom(std::uint32_t length)
{
    // A borrowed text is simply replaced: this buffer never writes into or frees it.
    if (ownsHeap())
        delete[] text;
    if (length <= kInline) {
        text = small;
        capacity = kInline + 1;
    } else {
        text = new char[length + 1];
        capacity = length + 1;
    }
    return text;
}

void CharBuf::Free()
{
    if (ownsHeap())
        delete[] text;
    text = nullptr;
    capacity = 0;
    borrowed = false;
}

} // namespace ordaxis
