#pragma once
// The order protocol's body scrambling: a position-dependent substitution over a fixed
// 67-character alphabet. Both ends of the link use this one routine.

#include <cstddef>

namespace brokel::wire {

enum class ScrambleDirection { Scramble = 0, Unscramble = 1 };

// Rewrites len bytes of body in place. Characters outside the alphabet are left as they are;
// the length never changes and Unscramble undoes Scramble. A scrambled body never gains a ','
// that was not in the plain body.
void scramble(char* body, std::size_t len, ScrambleDirection direction);
// The same, reading len bytes from `from` and writing them to `to` (which may be `from`).
void scrambleCopy(const char* from, char* to, std::size_t len, ScrambleDirection direction);

} // namespace brokel::wire
