/*
 * Runs a host's script calls on one interpreter and turns script failures into a stored error and
 * a false return. AddCode, ExecuteStatement, Run and Eval each pass their work as a lambda to
 * guarded, which meters it, catches what it throws and runs the pending Class_Terminates. An
 * ordinary error lasts until the next such call. A stop is also kept in stopped_ and refuses
 * further calls until Reset builds a fresh interpreter. That interpreter is given runtime_ and
 * interrupt_, which stay with the engine through a Reset.
 */
#include "vbscript/engine.h"

#include "vbscript/interpreter.h"
#include "vbscript/lexer.h"
#include "vbscript/memory_meter.h"
#include "vbscript/parser.h"
#include "vbscript/script_objects.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace vbs {

namespace {

std::u16string lineOf(std::u16string_view text, int line)
{
    int n = 1;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size() && n < line; ++k) {
        if (text[k] == u'\n' || (text[k] == u'\r' && (k + 1 >= text.size() || text[k + 1] != u'\n'))) {
            ++n;
            start = k + 1;
        }
    }
    if (n != line)
        return {};
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return std::u16string(text.substr(start, end - start));
}

} // namespace

Engine::Engine(std::size_t memoryBound)
    : meter_(MemoryMeter::make(memoryBound)), interp_(std::make_unique<Interpreter>(runtime_, interrupt_))
{
    runtime_.interrupt = &interrupt_;
}

Engine::~Engine()
{
    interp_.reset();
    meter_->retire();
}

void Engine::Reset()
{
    // The old interpreter goes before the new one is made, so the two never exist together. The
    // interrupt flag is not touched here.
    interp_.reset();
    interp_ = std::make_unique<Interpreter>(runtime_, interrupt_);
    meter_->clearSpent();
    error_.reset();
    stopped_.reset();
}

std::size_t Engine::memoryInUse() const
{
    return meter_->live();
}

void Engine::AddObject(const std::u16string& name, platform::Dispatch* object, const std::vector<std::u16string>& members,
                       std::vector<NumberFace> faces)
{
    // A null object is still added under its name, as an object value made from a null pointer;
    // its faces are then dropped.
    AddObject(name, object ? std::make_shared<DispatchObject>(object, &members, std::move(faces)) : nullptr, members);
}

void Engine::AddObject(const std::u16string& name, std::shared_ptr<Object> object, const std::vector<std::u16string>& members)
{
    interp_->addObject(name, Value::object(std::move(object)), members);
}

template <class Fn>
bool Engine::guarded(Fn&& fn, std::u16string_view text)
{
    error_.reset();
    // A stopped script runs nothing more, until the host resets the engine.
    if (stopped_) {
        error_ = stopped_;
        return false;
    }
    interp_->clearErrorPlace();
    const MemoryMeter::Running running(meter_);
    try {
        fn();
        // Objects the call released run their Class_Terminate once it is over.
        interp_->runReleases();
        return true;
    } catch (const SyntaxError& e) {
        // The line counts within the text given to this call, so lineOf can fetch it from there.
        error_ = Error{e.number, errorDescription(e.number), lineOf(text, e.line), e.line, e.col, false};
    } catch (const ScriptError& e) {
        Error r;
        r.number = e.number;
        r.description = e.description.empty() ? errorDescription(e.number) : e.description;
        // ScriptError carries no line, and the failing one may be in code added by an earlier call
        // (Run passes no text at all), so the interpreter is asked for the place.
        r.line = interp_->errorLine();
        r.source = interp_->errorSourceText();
        error_ = std::move(r);
    } catch (const Interrupted&) {
        stop();
    } catch (const std::bad_alloc&) {
        // Outside a statement (parsing the code, the engine's Eval): the script's error still.
        error_ = Error{err::OutOfMemory, errorDescription(err::OutOfMemory), {}, 0, 0, false};
    } catch (const std::length_error&) {
        // Asking a standard string or vector for more than its largest size throws this instead of
        // bad_alloc.
        error_ = Error{err::OutOfMemory, errorDescription(err::OutOfMemory), {}, 0, 0, false};
    }
    // After an error the released objects' Class_Terminates still run (after a stop they go
    // without); a stop that comes while they run ends the script, the error as it was.
    try {
        interp_->runReleases();
    } catch (const Interrupted&) {
        // Every catch above has set error_, so it can be read here. If a type mismatch is followed
        // by a stop in a Class_Terminate, this call reports 13 and the next one reports the stop.
        const Error kept = *error_;
        stop();
        error_ = kept;
    }
    return false;
}

void Engine::stop()
{
    // Out of memory when the meter passed its bound, else the interrupt; either ends the script.
    Error r;
    if (meter_->spent()) {
        r.number = err::OutOfMemory;
        r.description = errorDescription(err::OutOfMemory);
    } else {
        r.interrupted = true;
    }
    r.line = interp_->errorLine();
    r.source = interp_->errorSourceText();
    error_ = r;
    stopped_ = std::move(r);
    interp_->halt();
}

bool Engine::AddCode(std::u16string_view code)
{
    return guarded(
        [&] {
            auto prog = parseProgram(code);
            // One piece of code defines each procedure and class once.
            std::vector<std::u16string> seen;
            // Procedures and classes share one list of lower-case names, so Sub Foo and Class foo
            // clash. The check comes before addProgram, so a clash leaves the interpreter without
            // any of this code.
            for (const auto& p : prog->procedures) {
                if (std::find(seen.begin(), seen.end(), p->lower) != seen.end())
                    throw SyntaxError{err::NameRedefined, p->line, 1};
                seen.push_back(p->lower);
            }
            for (const auto& c : prog->classes) {
                if (std::find(seen.begin(), seen.end(), c->lower) != seen.end())
                    throw SyntaxError{err::NameRedefined, 1, 1};
                seen.push_back(c->lower);
            }
            interp_->addProgram(std::move(prog), code);
        },
        code);
}

bool Engine::ExecuteStatement(std::u16string_view statement)
{
    return guarded([&] { interp_->runGlobal(parseProgram(statement), statement); }, statement);
}

bool Engine::Run(std::u16string_view name, std::span<Value> args, Value* result)
{
    return guarded(
        [&] {
            Value r = interp_->callByName(name, args);
            if (result)
                *result = std::move(r);
        },
        {});
}

bool Engine::Eval(std::u16string_view expression, Value* result)
{
    return guarded(
        [&] {
            auto e = parseExpression(expression);
            // A fresh frame has no procedure or object of its own, so names skip locals and class
            // members and are looked up from the globals on.
            Interpreter::Frame f;
            Value r = interp_->evalExpression(*e, f);
            if (result)
                *result = std::move(r);
        },
        expression);
}

std::vector<std::u16string> Engine::Procedures() const
{
    std::vector<std::u16string> out;
    for (const Procedure* p : interp_->procedures())
        out.push_back(p->name);
    return out;
}

bool Engine::HasProcedure(std::u16string_view name) const
{
    return interp_->hasProcedure(name);
}

} // namespace vbs
