#pragma once
// The room a JavaScript text needs, asked before the engine makes it. `s + s` and every `+` of
// texts is one step of the engine: it keeps the two parts and joins their characters into one
// block of its own, at once when the parts are as long as each other, else when the text is
// first read (a search, a comparison, a property name). Neither the watchdog nor the built-ins'
// guard reaches inside that step, and its block is as long as the two parts together: a script
// holding a text of half its bound made a block of the whole bound in one step, before any
// measure saw it (256 MB held took the terminal about 512 MB further).
//
// The engine makes every such block in one function of its own (Qt's QV4 String's
// simplifyString), where the block's size is known and nothing is allocated yet. The check puts
// a jump to itself at that function's start and runs the function's own first instructions from
// a copy after it: a block of at least kChecked bytes, made on a thread whose JavaScript call
// has a room (TextRoom::Watch), is made only when the room fits it. The room counts the heap as
// it is, garbage included; where the block is made by an addition, whose parts and text the
// engine's collector sees held, the room may first collect() and ask again (a collection inside
// any other of the engine's steps could free what that step holds unseen). A block refused is
// left as the empty text, and the room's refuse() stops the call as past the memory bound: no
// script code runs after it, so no script sees that text.
//
// The check goes in only where the function starts with the instructions it copies (the engine
// this program is built with, on x86-64); anywhere else install() answers false and texts are
// measured as the rest of the heap is, by the watchdog during a call.

#include <cstddef>
#include <functional>

namespace tessel {

class TextRoom {
public:
    // Blocks smaller than this are made unasked: the watchdog's measure sees them soon enough.
    static constexpr std::size_t kChecked = std::size_t{1} << 20;

    // Whether a block of that many bytes may be made now.
    std::function<bool(std::size_t)> fits;
    // Collects the engine's garbage, before fits is asked again.
    std::function<void()> collect;
    // A block was refused: stop the call as past the bound.
    std::function<void()> refuse;

    // Puts the check in the engine's code, once for the process (the first call does it; call
    // it before any JavaScript runs on another thread). False when it cannot go in.
    static bool install();

    // This thread's texts are asked of the room for the Watch's life (a watched call).
    class Watch {
    public:
        explicit Watch(const TextRoom& room) noexcept;
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        const TextRoom* previous_;
    };
};

} // namespace tessel
