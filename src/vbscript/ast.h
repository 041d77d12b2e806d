#pragma once
// The syntax tree the parser builds and the interpreter walks. Names are resolved when code is
// added: a name that is a local of its procedure (parameter, Dim, the function's own result)
// gets its slot there; every other name is looked up on first use and the node keeps the answer.

#include "vbscript/memory_meter.h"
#include "vbscript/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vbs {

struct Procedure;
struct ClassDef;
struct Stmt;
struct Expr;
struct Frame;
struct NumberFace;
class Interpreter;

// How a statement left: on to the next, or out of a loop or of the procedure.
enum class Flow : uint8_t { Normal, ExitDo, ExitFor, ExitProc };

// A statement's compiled form (compiled.h): its handler, picked once by its shape after its
// first run has bound its names.
using StmtRun = Flow (*)(Interpreter&, const Stmt&, Frame&);
// A condition's compiled form: 1 (True), 0 (False) or -1 (Null).
using TruthRun = int (*)(Interpreter&, const Expr&, Frame&);

// Where a name that is not a local was found, kept by the node after its first use.
enum class Binding : uint8_t {
    Unresolved,
    Local,          // slot: the frame's local
    Member,         // slot: a field of the running method's object
    Global,         // slot: the global variable
    Procedure,      // target: the Procedure (a method of the running object when it has an owner)
    Constant,       // target: the Value
    Builtin,        // target: the Builtin
    Object,         // target: the named object's entry
    ObjectMember,   // target: the named object whose member this is
    Intrinsic,      // slot: Eval, Err, GetRef, Execute, ExecuteGlobal (the interpreter's own)
};

// A binding to a variable's cell (a local, a field of the running object, a global).
inline bool isVariable(Binding b)
{
    return b == Binding::Local || b == Binding::Member || b == Binding::Global;
}

enum class ExprKind : uint8_t {
    Literal,   // value
    Name,      // name [ (args) ]
    Member,    // object.name [ (args) ]; object null inside With: the With object
    Unary,     // op operand
    Binary,    // op lhs rhs
    New,       // New name
    Me,
};

enum class Op : uint8_t {
    Neg, Not,
    Pow, Mul, Div, IntDiv, Mod, Add, Sub, Concat,
    Eq, Ne, Lt, Le, Gt, Ge, Is,
    And, Or, Xor, Eqv, Imp,
};

// A comparison operator (Eq .. Ge, in CmpOp's order) as the comparison it makes.
inline CmpOp cmpOpOf(Op op)
{
    return static_cast<CmpOp>(static_cast<int>(op) - static_cast<int>(Op::Eq));
}

struct Expr {
    ExprKind kind;
    Op op = Op::Add;
    bool parens = false;      // Name/Member: written with an argument list in parentheses
    bool grouped = false;     // written in parentheses itself: passed by value, never by reference
    int line = 0;
    int height = 1;           // nodes on the longest path down (bounded by the parser)
    Value value;              // Literal
    std::u16string name;      // Name/Member/New: as written
    std::u16string lower;     // its lower case
    std::unique_ptr<Expr> object, lhs, rhs;
    std::vector<std::unique_ptr<Expr>> args;   // a missing argument (f(1, , 3)) is null

    // Name binding: a local slot is fixed when code is added; the rest on first use.
    mutable Binding binding = Binding::Unresolved;
    mutable int slot = -1;
    mutable const void* target = nullptr;   // the procedure, builtin, constant or object found
    // A plain variable (no arguments, no parentheses) once bound: a local, by its slot, or a
    // global, by its cell (a global's cell stays where it is while the code lives). Reading or
    // assigning it then takes no look at the node's other fields.
    mutable bool localCell = false;
    mutable Value* globalCell = nullptr;
    // Member of a host object: where the member sat in the last host object met here (checked
    // against the name before use), so a call run once per quote skips the search by name.
    mutable int hostMember = -1;
    // Member of a named host object: the object met at the first call and its member's number
    // face (null: none); a named object stays what it is while the code lives.
    mutable const void* faceHost = nullptr;
    mutable const NumberFace* face = nullptr;
    // A condition's compiled form, picked at its first evaluation (null until then).
    mutable TruthRun truthRun = nullptr;
};

inline bool isComparison(const Expr& e)
{
    return e.kind == ExprKind::Binary && e.op >= Op::Eq && e.op <= Op::Ge;
}

enum class StmtKind : uint8_t {
    Assign, Set, Call, Dim, ReDim, Const, Erase, If, Select, For, ForEach, Do, While, Exit,
    OnErrorResumeNext, OnErrorGoto0, With, Randomize, Execute, ExecuteGlobal,
    Stop,   // a breakpoint: without a debugger it does nothing
};

enum class ExitKind : uint8_t { None, Do, For, Function, Sub, Property };

struct Stmt;
struct FlatCode;

// A block of statements, and its flat form (flat_code.h), laid out at its second run.
struct Block : std::vector<std::unique_ptr<Stmt>> {
    mutable std::shared_ptr<const FlatCode> flat;
    mutable bool ranOnce = false;
};

struct DimItem {
    std::unique_ptr<Expr> target;             // a Name (Dim/ReDim/Erase) or any reference (ReDim)
    std::vector<std::unique_ptr<Expr>> bounds;
    bool isArray = false;                     // written with parentheses (Dim a() is a dynamic array)
};

struct CaseClause {
    std::vector<std::unique_ptr<Expr>> values;   // empty: Case Else
    Block body;
};

struct Stmt {
    StmtKind kind;
    int line = 0;
    std::unique_ptr<Expr> target, value, from, to, step;   // Assign/Set/Call/For/With/Select/Do/While/...
    std::vector<DimItem> dims;                           // Dim / ReDim / Erase / Const (value in bounds[0])
    bool preserve = false;                               // ReDim Preserve
    bool testFirst = true, until = false;               // Do: condition before the body; Until
    ExitKind exit = ExitKind::None;
    std::vector<std::unique_ptr<Expr>> conditions;       // If / ElseIf conditions
    std::vector<Block> blocks;                           // If: one per condition, then Else (may be absent)
    std::vector<CaseClause> cases;                       // Select
    Block body;                                          // loops, With
    mutable StmtRun run = nullptr;                       // the compiled form, after the first run
};

enum class ProcKind : uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Param {
    std::u16string name, lower;
    bool byVal = false;
    bool isArray = false;
};

struct Procedure {
    ProcKind kind = ProcKind::Sub;
    std::u16string name, lower;
    bool isPublic = true, isDefault = false;
    std::vector<Param> params;
    std::vector<std::u16string> locals;   // lower-case names; params first, then the result (Function/Get), then Dims
    int resultSlot = -1;
    Block body;
    int line = 0;
    ClassDef* owner = nullptr;            // the class of a method
    // Set when the code is added: Option Explicit of its code, and the code's lines (for errors).
    bool explicitNames = false;
    std::shared_ptr<const std::vector<std::u16string>> source;
};

struct ClassField {
    std::u16string name, lower;
    bool isPublic = true;
    std::vector<std::unique_ptr<Expr>> bounds;
    bool isArray = false;
};

struct ClassDef {
    std::u16string name, lower;
    std::vector<ClassField> fields;
    std::vector<std::unique_ptr<Procedure>> methods;   // Sub/Function/Property of the class
    const Procedure* initialize = nullptr;
    const Procedure* terminate = nullptr;
    const Procedure* defaultMember = nullptr;
};

// One added piece of code: its procedures and classes (in source order) and its top-level statements.
// Parsed while a script runs, its tree and its lines are charged to the script's memory meter.
struct Program {
    Charge charge;
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<std::unique_ptr<ClassDef>> classes;
    Block body;
    bool optionExplicit = false;
    std::shared_ptr<const std::vector<std::u16string>> source;   // set when the code is added
    // Names Dim'd at top level (or in the parsed text of Execute inside a procedure: its locals).
    std::vector<std::u16string> dims;
};

} // namespace vbs
