#pragma once
// The engine's face: named objects, code, statements and procedure calls, each reporting failure
// as the last error (number, description, the source line's text, 1-based line and column).
// A syntax error is found when code is added, before any of it runs; such code adds nothing.

#include "vbscript/builtins.h"
#include "vbscript/memory_meter.h"
#include "vbscript/number_face.h"
#include "vbscript/value.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Dispatch;
}

namespace vbs {

class Interpreter;
class MemoryMeter;

class Engine {
public:
    struct Error {
        int32_t number = 0;
        std::u16string description;
        std::u16string source;   // the text of the line the error is in
        int line = 0;            // 1-based, within the code or statement that failed
        int column = 0;          // syntax errors: 1-based; run-time errors: 0
        bool interrupted = false;
    };

    // memoryBound: what the script may hold (memory_meter.h).
    explicit Engine(std::size_t memoryBound = kScriptMemoryBound);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A named object; the listed members are also reachable without the object's name. `faces`
    // answer calls of some of its methods in process (number_face.h).
    void AddObject(const std::u16string& name, platform::Dispatch* object, const std::vector<std::u16string>& members,
                   std::vector<NumberFace> faces = {});
    void AddObject(const std::u16string& name, std::shared_ptr<Object> object, const std::vector<std::u16string>& members);
    // Adds the code and runs its top-level statements.
    bool AddCode(std::u16string_view code);
    bool ExecuteStatement(std::u16string_view statement);
    // Calls a procedure by name (any case); false when there is none or it failed.
    bool Run(std::u16string_view name, std::span<Value> args, Value* result = nullptr);
    // Evaluates one expression at the global level.
    bool Eval(std::u16string_view expression, Value* result);
    // No code, no objects, no variables; the run-time settings stay.
    void Reset();

    // The procedures (Sub and Function) as written, in the order they were added.
    std::vector<std::u16string> Procedures() const;
    bool HasProcedure(std::u16string_view name) const;

    const std::optional<Error>& lastError() const { return error_; }
    void clearError() { error_.reset(); }

    // Set from any thread to stop the running code (it fails as interrupted); cleared by the caller.
    // A script stopped so, or by passing its memory bound (error 7 "Out of memory"), runs nothing
    // more: its Class_Terminates do not run, and every later call fails with the same error until
    // Reset.
    void setInterrupted(bool on) { interrupt_.store(on, std::memory_order_relaxed); }

    // The bytes the script holds (memory_meter.h), at most its bound.
    std::size_t memoryInUse() const;

    Runtime& runtime() { return runtime_; }

private:
    template <class Fn>
    bool guarded(Fn&& fn, std::u16string_view statement);
    // The script stopped: the error kept and reported by every later call.
    void stop();

    Runtime runtime_;
    std::atomic<bool> interrupt_{false};
    MemoryMeter* meter_;   // before the interpreter, whose values it counts; retired after it
    std::unique_ptr<Interpreter> interp_;
    std::optional<Error> error_;
    std::optional<Error> stopped_;
};

} // namespace vbs
