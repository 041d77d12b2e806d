#pragma once
// ScriptHost: runs one trading script in VBScript (our own engine, src/vbscript) or JavaScript
// (QJSEngine). The window sets the language, adds the named objects, adds the user's code (which
// runs its top-level statements), calls entry statements and the quote procedure, and resets the
// engine when the script stops.
//
// What a script can reach: the language's own functions and the members of the objects the
// window added, nothing else: neither engine gets extensions (no console, no timers, no imports,
// no object creation by name), so there is no file, network or process access. Each call into the script is watched: one that
// runs past the call limit (2 s) is interrupted and fails as a script error. No script code runs
// outside a watched call: a JavaScript promise job runs at the end of the call that made it
// (script_jobs.h), and the host reads the script's functions and what it threw inside the call.
// A script's live values are bound to 256 MB: the VBScript engine counts what the script keeps
// itself (strings, arrays, objects, code and names; vbscript/memory_meter.h) and fails with error
// 7 "Out of memory"; the JavaScript engine's heap is measured between calls (at most
// once a watchdog tick, after a collection once it has grown by half the room the last one left
// below the bound) and, during a call, the process's growth since the call's first tick is added
// to it; past the bound the call fails with "RangeError: Out of memory". Either way the script's
// thread then ends the host, which frees it all. Array buffers and typed arrays, whose bytes lie
// outside the engine's heap, are not offered. A JavaScript built-in runs as one step of the
// engine, which neither the limit nor the bound can cut short: what one step allocates is seen
// when it ends (the README gives the margin).
//
// The host lives and is used on one thread (the script's, script_thread.h); Stop alone may come
// from another.
//
// Procedures are the script's top-level functions (VBScript: its Subs and Functions in source
// order; JavaScript: in the order the engine lists them). A failed
// operation keeps its error; ErrorText turns it into one line,
// "Error: <description>, <source line>; in line <n>", at most 256 characters: a long source line
// is cut, ending in "...", and then the description, never the line number. Where the engine
// cannot say the line (a JavaScript call stopped at the limit or the bound), "Error:
// <description>[, <statement>]; line unknown".

#include "platform/dispatch.h"
#include "quonda/drivers/ovquote_fields.h"
#include "tessel/scripts/script_bridge.h"
#include "tessel/scripts/script_callback_fields.h"
#include "vbscript/memory_meter.h"

#include <QJSManagedValue>
#include <QJSValue>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QJSEngine;

namespace vbs {
class Engine;
}

namespace tessel {

class ScriptJobs;
class ScriptWatchdog;
struct ThrowSite;

class ScriptHost {
public:
    static constexpr int kErrorTextLimit = 256;
    static constexpr std::chrono::milliseconds kCallLimit{2000};
    static constexpr std::size_t kMemoryBound = vbs::kScriptMemoryBound;

    // The bound of what a script holds (tests give a smaller one).
    explicit ScriptHost(std::chrono::milliseconds callLimit = kCallLimit, std::size_t memoryBound = kMemoryBound);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // "VBScript" or "JavaScript"/"JScript" (any case) gives the host an engine; any other
    // language name leaves it without one, and every later operation fails. Resets.
    void SetLanguage(std::u16string_view name);
    const std::u16string& language() const { return language_; }
    bool hasEngine() const { return engine_ != nullptr || vb_ != nullptr; }

    // The quote object's member `member(hSym, code)` as JavaScript quote callbacks read it:
    // from what `source` gives for the callback's registration, the same numbers the member
    // answers, without a call on the object (see script_callback_fields.h). VBScript reads each
    // call of it with whole numbers from `numbers` (FieldNumber), the member's own answer as a
    // Long or a Double without the dispatch round trip (vbscript/number_face.h); where it has
    // none, the member answers.
    struct CallbackFields {
        std::u16string member;
        ScriptCallbackFields::Source source;
        quonda::OVQuoteFields* numbers;
    };

    // Offers the listed members of the object to the script, as name.member(...) and, as the
    // object's members are also reachable without its name, as member(...). A null object is
    // added empty: the script sees the error when it calls it.
    void AddObject(const std::u16string& name, platform::Dispatch* object, const std::vector<std::u16string>& members,
                   CallbackFields fields = {});
    // Adds the code and runs its top-level statements; then the procedure names are rebuilt.
    bool AddCode(const std::u16string& code);
    bool ExecuteStatement(const std::u16string& statement);
    // Calls the script's ALGO_OnQuote(hSym, tag); false when it has none or it failed.
    bool RunOnQuote(std::int64_t hSym, std::int16_t tag);
    // A fresh engine: no code, no objects, no procedures.
    void Reset();

    // From any thread: the script is stopped for good. The call under way is interrupted and
    // every later call fails at once, in this engine and any the host makes after.
    void Stop();
    // Called on the host's thread when the script threw, before what it threw is turned into
    // text (which may run its code: a toString, a getter).
    void setThrowHook(std::function<void()> hook) { throwHook_ = std::move(hook); }

    int ProcedureCount() const { return static_cast<int>(procedures_.size()); }
    std::u16string ProcedureName(int index) const;

    // The last error as one line (empty when none is kept); reading it clears the error and
    // updates ErrorLine.
    const std::u16string& ErrorText();
    // The line of the last error read by ErrorText (1-based), -1 after code was added cleanly.
    int ErrorLine() const { return errorLine_; }

private:
    struct Error {
        std::u16string description, source;
        int line = 0;
    };
    void newEngine();
    // Keeps the script's procedures and whether ALGO_OnQuote is one of them.
    void setProcedures(std::vector<std::u16string> procedures);
    // How a JavaScript call ended beside its result: run out, stopped at the limit, or past the
    // memory bound (during the call, or found after it).
    enum class Ending { Ran, Stopped, OutOfMemory };
    // Every use of the JavaScript engine that may run script code (the script's own, or a
    // getter, a setter or a toString it put where the host reads) lies between these two.
    void beginJavaScriptCall();
    // What the JavaScript script holds: its engine's heap, compiled code and patterns.
    std::size_t heldBytes();
    Ending endJavaScriptCall();
    // Evaluates text in a watched call with the promise jobs it makes, the global object's
    // functions listed before and after it when `before` and `after` are given; false, with
    // the error kept, when it threw or was stopped.
    bool evaluateWatched(const QString& text, const QString& file, const std::u16string& statement,
                         bool listProcedures = false);
    // The functions of the global object now that were not there, or not the same, in `before`
    // (both lists of callables()); read inside the watched call, as the lists may hold the
    // script's getters.
    static std::vector<std::u16string> newFunctions(const QJSValue& before, const QJSValue& after);
    // Sets or clears the interrupt of the engines, kept set once the host is stopped.
    void interruptEngines(bool on);
    void threw();
    void addJavaScriptObject(const std::u16string& name, platform::Dispatch* object,
                             const std::vector<std::u16string>& members, CallbackFields fields);
    // Keeps the error of a call: `described` is the kit's description of what it threw.
    void keepError(const QJSValue& described, const std::vector<ThrowSite>& sites, const std::u16string& statement,
                   Ending ending);
    std::u16string codeLine(int line) const;
    void keepVBError();
    std::u16string stoppedText() const;

    std::u16string language_ = u"JScript";
    // Guards the engines' pointers against Stop from another thread while they change.
    std::mutex engines_;
    std::atomic<bool> stopped_{false};
    std::function<void()> throwHook_;
    std::unique_ptr<vbs::Engine> vb_;   // the VBScript engine, when that is the language
    std::unique_ptr<QJSEngine> engine_;
    // The engine's global object, held for the engine's life: the engine keeps such handles in
    // pages that it maps and unmaps as they fill and empty, so one held handle spares every call
    // a page of its own (about 10 us).
    QJSValue global_;
    std::unique_ptr<ScriptBridge> bridge_;   // one per engine, gone after it
    // The engine kit (kEngineKit in the source), its callback call and its answer for a script
    // without ALGO_OnQuote, each held for the engine's life as global_ is.
    QJSValue kit_, missing_, describe_, callables_;
    QJSManagedValue callOnQuote_;
    std::unique_ptr<ScriptJobs> jobs_;   // the engine's promise jobs, gone before it
    std::unique_ptr<ScriptCallbackFields> fields_;   // one per engine
    ScriptCallbackFields::Source fieldSource_;
    // Before the watchdog, whose thread reads them. The JavaScript engine's heap when last measured, and (the watchdog's thread only) the
    // process's resident bytes at the running call's first tick.
    std::atomic<std::size_t> heap_{0};
    std::atomic<bool> measured_{false};   // a JavaScript engine whose heap the watchdog checks
    std::size_t callResident_ = 0;
    // The lowest heap measured since the host last collected the engine, that collection's figure
    // included: the nearest it knows to the script's live values (the engine's thread only).
    std::size_t floor_ = 0;
    const std::size_t memoryBound_;
    std::unique_ptr<ScriptWatchdog> watchdog_;
    std::vector<std::u16string> procedures_;
    bool hasOnQuote_ = false;
    std::vector<std::u16string> codeLines_;
    bool hasError_ = false;
    Error error_;
    std::u16string errorText_;
    int errorLine_ = -1;
};

} // namespace tessel
