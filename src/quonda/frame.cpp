/*
 * Checks a server frame against its own length byte and finds where the optional text ahead of the
 * main type ends.
 */
#include "quonda/frame.h"

namespace quonda {

bool isWholeFrame(const uint8_t* frame, int length)
{
    if (frame == nullptr || length < 4) return false;
    const int l = frame[1];
    return l >= 4 && l <= length && frame[l - 1] == 0xFE;
}

int mainTypeOffset(const uint8_t* frame, int length)
{
    for (int i = 3; i < length - 1; ++i) {
        if (frame[i] <= 0x1F || frame[i] >= 0x7F) return i;
    }
    return -1;
}

} // namespace quonda
