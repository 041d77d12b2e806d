#pragma once
// How much of the thread's stack a script may still use. The parser and the interpreter recurse
// as deep as a script nests (calls, Execute and Eval of themselves, long expressions), so every
// recursive step asks before it goes on, and the script fails with "Out of stack space" (28)
// while a reserve is still free for what runs below the last check: a built-in, a host object's
// method, a Class_Terminate, the unwinding of the error. The floor is found once per thread
// (for the main thread pthread_getattr_np reads /proc), after which a check is one comparison.

namespace vbs {

// The lowest frame address a check lets this thread's stack reach (null when unknown).
const char* stackFloor();

// True when the caller's frame is below the floor: a recursive step must raise 28 instead.
inline bool stackExhausted(const char* floor)
{
    return floor != nullptr && static_cast<const char*>(__builtin_frame_address(0)) < floor;
}

} // namespace vbs
