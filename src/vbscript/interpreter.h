#pragma once
// The interpreter: walks the syntax tree of added code. Global variables live in a table that
// only grows (a slot's address stays valid until Reset); a procedure's locals live in its call's
// frame. Calls, Execute and Eval count their depth, and they, every block and every expression
// node watch the thread's stack (stack_guard.h), so recursion of any kind ends in "Out of stack
// space" (28); every statement, loop back-edge, call, return, Eval and host member call checks the
// interrupt flag, and nothing catches the stop it throws but the engine, so a stopped script runs
// nothing more.

#include "vbscript/ast.h"
#include "vbscript/builtins.h"
#include "vbscript/errors.h"
#include "vbscript/flat_code.h"
#include "vbscript/stack_guard.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vbs {

class Instance;
class ErrObject;

// The longest text Execute, ExecuteGlobal and Eval take (1 M characters, some hundred times a
// large script): parsing takes memory and time a multiple of the text's, and nothing stops it.
inline constexpr std::size_t kMaxCodeLength = std::size_t{1} << 20;

// The state of one running procedure (or of global code: no procedure, no locals).
struct Frame {
    const Procedure* proc = nullptr;
    Value* locals = nullptr;
    Instance* self = nullptr;
    bool resumeNext = false;        // On Error Resume Next
    bool explicitNames = false;     // Option Explicit of the running code
    const std::vector<std::u16string>* source = nullptr;
    std::vector<Value> with;        // the objects of the enclosing With statements
};

class Interpreter {
public:
    using Frame = vbs::Frame;
    using Flow = vbs::Flow;

    Interpreter(Runtime& runtime, std::atomic<bool>& interrupt);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // A named object; its members (lower case names) are also reachable without its name.
    void addObject(const std::u16string& name, Value object, const std::vector<std::u16string>& members);
    // Adds parsed code: its procedures and classes become global, then its top-level statements
    // run. Throws ScriptError (run-time errors) or Interrupted.
    void addProgram(std::unique_ptr<Program> program, std::u16string_view text);
    // Runs statements at the global level (ExecuteStatement).
    void runGlobal(std::unique_ptr<Program> program, std::u16string_view text);
    // Calls a global procedure with the values; throws ScriptError 35 when there is none.
    Value callByName(std::u16string_view name, std::span<Value> args);
    bool hasProcedure(std::u16string_view name) const;

    // Global procedures in the order they were added.
    const std::vector<const Procedure*>& procedures() const { return procedureOrder_; }


    // Where the last error that left a statement was raised: the line and its text.
    int errorLine() const { return errorLine_; }
    const std::u16string& errorSourceText() const { return errorText_; }
    void clearErrorPlace() { errorPlaced_ = false, errorLine_ = 0, errorText_.clear(); }

    Runtime& runtime() { return runtime_; }

    // ---- used by the objects of script classes and by Err
    Value invoke(const Procedure& proc, Instance* self, std::span<Value> args);
    Value newInstance(const ClassDef& cls);
    void terminate(Instance& instance);
    // An object of a script class whose last reference went. Its Class_Terminate may change
    // anything, so it never runs inside the change that released it (an assignment, ReDim,
    // Erase, the end of a call): it waits for the next statement, or for the end of the
    // engine's call, where runReleases runs it and frees the object. Released inside another
    // Class_Terminate, it runs at that one's next statement, not after it.
    void released(Instance* object);
    void runReleases();
    // A stop ended the script: from now on released objects go without their Class_Terminate.
    void halt() { halted_ = true; }
    ErrObject& err() { return *err_; }
    // Alive while the interpreter is: objects of its classes and procedure references check it
    // before they run code, as a value may outlive the engine's Reset.
    std::weak_ptr<const void> life() const { return life_; }

private:
    // Calls, Execute and Eval nested deeper than this end in "Out of stack space" even where the
    // stack would allow more. A script's procedure call takes about 1.8 KB of stack in the release
    // builds, so this depth stays inside the 6 MB an 8 MB stack leaves above its floor; the
    // sanitizer build's calls (about 6 KB) meet the floor first, near 1,000 deep.
    static constexpr int kMaxDepth = 3000;
    // The stack above the floor that running a Class_Terminate asks for before its call's check.
    static constexpr std::size_t kReleaseStack = std::size_t{64} << 10;
    friend class Evaluator;
    friend class Compiled;
    friend class Flat;
    friend class FlatRun;

    // A block's statements: its first run walks the tree (binding names, picking each
    // statement's compiled form); later runs go through its flat layout (flat_code.h).
    Flow execBlock(const Block& block, Frame& f)
    {
        checkStack();
        if (block.ranOnce && !block.empty())
            return Flat::run(*this, block, f);
        return walkBlock(block, f);
    }
    Flow walkBlock(const Block& block, Frame& f);
    Flow exec(const Stmt& s, Frame& f);
    // A statement's first run: the general way, then its compiled form is picked.
    Flow execFirst(const Stmt& s, Frame& f);
    // After statement s raised e: the error placed on s's line; rethrown unless On Error Resume
    // Next is on, else kept in Err for the script to read.
    void resumeAfter(const Stmt& s, const ScriptError& e, Frame& f);
    // The stop came while statement s ran: its line is the error's unless one inside it was placed.
    void placeStop(const Stmt& s, const Frame& f);
    // Asked before each statement: mostly none waits at all.
    bool releasesPending() const { return !pendingReleases_.empty() && pendingReleases_.size() > releaseBase_; }
    bool appendInPlace(const Stmt& s, Frame& f);
    Flow execFor(const Stmt& s, Frame& f);
    Flow execForEach(const Stmt& s, Frame& f);
    Flow execDo(const Stmt& s, Frame& f);
    void execCall(const Expr& target, Frame& f);
    void execDim(const Stmt& s, Frame& f);
    void execReDim(const Stmt& s, Frame& f);
    void execExecute(const Stmt& s, Frame& f, bool global);
    void executeText(const Stmt& s, Frame& f, bool global);
    void registerProgram(Program& prog, std::u16string_view text);
    void place(const Stmt& s, const Frame& f);

public:
    // ---- expressions (expressions.cpp)
    Value eval(const Expr& e, Frame& f);
    // The value of e without copying it when e names a variable; else evaluated into tmp.
    const Value& evalRef(const Expr& e, Frame& f, Value& tmp);
    // The left operand of binary e, evaluated first: read in place only when evaluating the
    // right one runs no code (a literal, a variable that holds no object).
    const Value& leftOperand(const Expr& e, Frame& f, Value& tmp);
    // The variable e names (a plain variable, no arguments), or null.
    Value* variable(const Expr& e, Frame& f)
    {
        if (e.localCell)
            return &f.locals[e.slot].deref();
        if (e.globalCell)
            return &e.globalCell->deref();
        return bindVariable(e, f);
    }
    void assign(const Expr& target, Value v, Frame& f, bool isSet);
    bool truth(const Expr& e, Frame& f);
    // A comparison node as 1 (True), 0 (False) or -1 (Null).
    int comparisonTruth(const Expr& e, Frame& f);
    // An expression evaluated from outside (the engine's Eval).
    Value evalExpression(const Expr& e, Frame& f);
    void checkInterrupt()
    {
        if (interrupt_.load(std::memory_order_relaxed))
            throw Interrupted{};
    }
    // Raises 28 when the thread's stack is down to its reserve (inline: every expression node asks).
    void checkStack() const
    {
        if (stackExhausted(stackFloor_))
            raise(err::OutOfStack);
    }

    // One level of recursion (a call, an Execute, an Eval) while it lives; raises 28 past the
    // depth limit or the stack's floor.
    class Deeper {
    public:
        explicit Deeper(Interpreter& interp) : interp_(interp)
        {
            if (interp_.depth_ >= kMaxDepth)
                raise(err::OutOfStack);
            interp_.checkStack();
            ++interp_.depth_;
        }
        ~Deeper() { --interp_.depth_; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        Interpreter& interp_;
    };

private:
    Value evalName(const Expr& e, Frame& f);
    Value evalMember(const Expr& e, Frame& f);
    // A member's value or call the general way, its number face passed over (it declined).
    Value evalMemberWithoutFace(const Expr& e, Frame& f);
    // A host object's member whose arguments need no cell of their own (callHost), or false.
    bool callHost(DispatchObject& host, const Expr& e, Frame& f, Value& result);
    // A named host object's method with a number face, called with variables and literals that
    // hold whole numbers (OVQuote.GetData(hSym, 6)): its face's answer, or false to call it the
    // general way (nothing was evaluated that the general way would not evaluate again alike).
    bool callFace(const Expr& e, Frame& f, Value& result);
    Value evalBinary(const Expr& e, Frame& f);
    // asCall: the name of a call statement, which must name something (else 35).
    void resolve(const Expr& e, Frame& f, bool forAssign, bool asCall = false);
    Value* slotOf(const Expr& e, Frame& f);
    // variable() the first time: binds the name and keeps its cell in the node.
    Value* bindVariable(const Expr& e, Frame& f);
    void keepCell(const Expr& e);
    class ArgCells;
    // Arguments for a call: plain variables by reference when byRef, else values; with cells,
    // array elements by reference too (argCell).
    void evalArgs(const Expr& e, Frame& f, std::vector<Value>& out, bool byRef, ArgCells* cells = nullptr);
    // The cell a by-reference argument passes: a variable or an array element (kept in cells);
    // null for an argument passed by value (an expression, in parentheses, an object's property
    // or a class's variable).
    Value* argCell(const Expr& a, Frame& f, ArgCells& cells);
    // The variable a plain-variable argument passes by reference, or null (a class's variable
    // passes by value).
    Value* referable(const Expr& a, Frame& f);
    Value callProcedure(const Procedure& p, Instance* self, const Expr& e, Frame& f);
    Value callIntrinsic(const Expr& e, Frame& f);
    Value withObject(const Frame& f) const;
    Value indexValue(const Value& v, const Expr& e, Frame& f);
    void newGlobal(const std::u16string& lower, Value v = {});
    int globalSlot(const std::u16string& lower) const;

    Runtime& runtime_;
    // What the tables of names below keep (the programs and the values charge their own).
    Charge names_;
    std::vector<std::unique_ptr<Program>> programs_;
    std::deque<Value> globals_;
    std::unordered_map<std::u16string, int> globalIndex_;
    std::unordered_map<std::u16string, const Procedure*> procedureIndex_;
    std::vector<const Procedure*> procedureOrder_;
    // The procedure callByName found last, under the name as the host gave it: a host calls one
    // procedure per quote, and lowering and hashing its name each time cost about a seventh of
    // the call of an empty procedure. Code that defines procedures forgets it.
    std::u16string lastCalledName_;
    const Procedure* lastCalled_ = nullptr;
    std::unordered_map<std::u16string, const ClassDef*> classIndex_;
    struct NamedObject {
        std::u16string name;
        Value object;
    };
    std::deque<NamedObject> objects_;
    std::unordered_map<std::u16string, const NamedObject*> objectIndex_, memberIndex_;
    std::shared_ptr<ErrObject> err_;
    std::atomic<bool>& interrupt_;   // set from another thread to stop the running script
    int depth_ = 0;
    // Released objects waiting for their Class_Terminate (runReleases): those below releaseBase_
    // wait for the Class_Terminate running now to end; those below inOrder_ are in the order they
    // are taken in, from the end.
    std::vector<Instance*> pendingReleases_;
    std::size_t releaseBase_ = 0;
    std::size_t inOrder_ = 0;
    bool halted_ = false;
    const char* stackFloor_ = nullptr;   // the lowest frame address a step may reach (this thread's)
    bool errorPlaced_ = false;
    int errorLine_ = 0;
    std::u16string errorText_;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

} // namespace vbs
