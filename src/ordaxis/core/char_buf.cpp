#include "ordaxis/core/char_buf.h"

#include <cstring>

namespace ordaxis {

CharBuf::CharBuf() : text(small), capacity(3) {}

CharBuf::~CharBuf()
{
    Free();
}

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
        capacity = 3;
        return *this;
    }
    Assign(other.text, n);
    return *this;
}

const char* CharBuf::Assign(const char* source, std::uint32_t length)
{
    if (!source)
        return nullptr;
    if (length == 0)
        length = static_cast<std::uint32_t>(std::strlen(source));
    if (length == 0)
        return nullptr;
    if (borrowed || !text || capacity < length + 1) {
        // A borrowed text is simply replaced: this buffer never writes into or frees it.
        char* grown = new char[length + 1];
        if (ownsHeap())
            delete[] text;
        text = grown;
        capacity = length + 1;
    }
    std::memmove(text, source, length);
    text[length] = '\0';
    borrowed = false;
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
