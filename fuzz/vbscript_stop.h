#pragma once
// The stop the VBScript targets run scripts under: the script window's own watchdog, set to end
// a call after 250 ms as the window's (2 s) does, and a check that the call did end. A call that
// runs on 10 s past the stop is a script that would freeze the terminal: the target aborts, and
// libFuzzer keeps the input.

#include "tessel/scripts/script_watchdog.h"
#include "vbscript/engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

class ScriptStop {
public:
    static ScriptStop& instance()
    {
        static ScriptStop stop;
        return stop;
    }

    // Runs fn (a call into the engine) with the engine's stop armed.
    template <class Fn>
    void run(vbs::Engine& engine, Fn&& fn)
    {
        engine_ = &engine;
        const auto start = std::chrono::steady_clock::now();
        watchdog_.arm();
        fn();
        watchdog_.disarm();
        engine.setInterrupted(false);
        engine_ = nullptr;
        if (std::chrono::steady_clock::now() - start > watchdog_.limit() + std::chrono::seconds(10)) {
            std::fprintf(stderr, "a script call ran on for more than 10 s past the engine's stop\n");
            std::abort();
        }
    }

private:
    ScriptStop()
        : watchdog_([this](bool on) {
              if (engine_)
                  engine_->setInterrupted(on);
          },
                    std::chrono::milliseconds(250), std::chrono::milliseconds(25))
    {
    }

    vbs::Engine* engine_ = nullptr;   // set before arm() and cleared after disarm(), both under the watchdog's lock
    tessel::ScriptWatchdog watchdog_;
};

} // namespace fuzz
