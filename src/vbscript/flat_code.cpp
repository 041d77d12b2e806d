#include "vbscript/flat_code.h"

#include "vbscript/compiled.h"
#include "vbscript/interpreter.h"
#include "vbscript/memory_meter.h"
#include "vbscript/number_face.h"

#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vbs {

// An operand in place: a literal's or a global's cell, or a local's slot, as an offset from one of
// two bases (none, or the frame's locals), so reading either kind is one add and no branch. Only a
// ByRef parameter's cell may hold a reference (assignment stores values): an operand read is not
// looked through, as a reference fails every quick path (it is no number) and the general way
// looks through it; a ByRef parameter is no target (its statement keeps its compiled handler,
// which writes the variable the reference names).
struct FlatOperand {
    std::uintptr_t offset = 0;
    std::uint8_t base = 0;   // 0: offset is the cell's address; 1: from the frame's locals
};

// The bases of one run's operands.
struct FlatCells {
    std::uintptr_t base[2];
};

enum class FlatCodeKind : std::uint8_t {
    Statement,   // the statement's compiled handler (its first run when it has none)
    Jump,        // on at target
    Test,        // a condition judged by its compiled form (Compiled::truth): on at target unless True
    Compare,     // a comparison of two operands: on at target unless True
    Compare2,    // And/Or of two such comparisons, both judged, the left first
    Copy,        // a variable or literal assigned
    Arith,       // a sum, difference or product of two operands assigned
    Face,        // a named host member's number face called with the operands, its answer assigned
    FacePair,    // the same with two operands, through the face's pair form
    End,         // the block's end: the loop needs no other test
};

struct FlatOp {
    FlatCodeKind kind = FlatCodeKind::Statement;
    bool startsStatement = true;   // a condition: the If's first (released objects' Class_Terminates run first)
    bool isOr = false;             // Compare2
    ArithOp arith = ArithOp::Add;
    std::uint8_t count = 0;        // Face: its arguments
    std::uint8_t variables = 0;    // Face: how many of them are variables (in[0..variables))
    CmpOp cmp[2] = {};             // Compare, Compare2
    std::uint8_t orders[2] = {};   // which orders make each comparison True: bit 0 less, 1 equal, 2 greater
    std::uint32_t target = 0;      // Jump and the conditions: where to go on
    const FlatOp* to = nullptr;    // the same operation's address, once laid out
    std::uint32_t resume = 0;      // where On Error Resume Next goes on after an error here
    const Stmt* stmt = nullptr;    // the statement the operation belongs to (an If's for its conditions)
    const Expr* condition = nullptr;                          // Test
    const NumberFace* face = nullptr;                         // Face
    Value (*general)(const Value&, const Value&) = nullptr;   // Arith: the operator, for other pairs
    FlatOperand out;
    FlatOperand in[NumberFace::kMostArgs];   // Compare2: the left comparison's two, then the right's
    // Face: the arguments as whole numbers, the literals' filled in when laid out; argument k of
    // the variables in[j] is at[j].
    std::int64_t whole[NumberFace::kMostArgs] = {};
    std::uint8_t at[NumberFace::kMostArgs] = {};
};

struct FlatCode {
    std::vector<FlatOp> ops;
    Charge charge;   // its bytes, to the script's memory meter
    mutable bool stale = false;
    int layouts = 1;
    std::shared_ptr<const FlatCode> previous;   // an outer run of the block may still be in it
};

namespace {

// A block laid out again after statements first ran in its layout at most this many times.
constexpr int kMostLayouts = 4;

const Value& read(const FlatOperand& o, const FlatCells& cells)
{
    return *reinterpret_cast<const Value*>(cells.base[o.base] + o.offset);
}

// A target operand is a variable's cell, never a literal.
Value& cellOf(const FlatOperand& o, const FlatCells& cells)
{
    return *reinterpret_cast<Value*>(cells.base[o.base] + o.offset);
}

std::uint8_t ordersOf(CmpOp op)
{
    static constexpr std::uint8_t kOrders[] = {0b010, 0b101, 0b001, 0b011, 0b100, 0b110};
    return kOrders[static_cast<int>(op)];
}

// The truth of comparison `which` of the operation: 1, 0 or -1 (Null).
[[gnu::always_inline]] inline int compare(const FlatOp& op, int which, const FlatCells& cells)
{
    const Value& a = read(op.in[2 * which], cells);
    const Value& b = read(op.in[2 * which + 1], cells);
    const int order = plainNumberOrder(a, b);
    if (order != -2)
        return (op.orders[which] >> (order + 1)) & 1;
    return cmpTruth(op.cmp[which], a, b);
}

class Layout {
public:
    Layout(std::vector<FlatOp>& ops, const Frame& f) : ops_(ops), proc_(f.proc) {}

    void block(const Block& b)
    {
        for (const auto& s : b)
            statement(*s);
    }

private:
    void statement(const Stmt& s)
    {
        FlatOp op;
        op.stmt = &s;
        switch (Compiled::shape(s)) {
        case Compiled::Shape::If:
            ifStatement(s);
            return;
        case Compiled::Shape::Leaf:
            if (target(*s.target, op.out) && operand(*s.value, op.in[0]))
                op.kind = FlatCodeKind::Copy;
            break;
        case Compiled::Shape::Face:
            if (face(s, op))
                op.kind = op.count == 2 && op.face->pair ? FlatCodeKind::FacePair : FlatCodeKind::Face;
            break;
        case Compiled::Shape::Add:
            arith(s, op, ArithOp::Add, &add);
            break;
        case Compiled::Shape::Sub:
            arith(s, op, ArithOp::Sub, &sub);
            break;
        case Compiled::Shape::Mul:
            arith(s, op, ArithOp::Mul, &mul);
            break;
        case Compiled::Shape::Other:
            break;
        }
        push(op);
    }

    void push(FlatOp& op)
    {
        op.resume = static_cast<std::uint32_t>(ops_.size() + 1);
        ops_.push_back(op);
    }

    void arith(const Stmt& s, FlatOp& op, ArithOp which, Value (*general)(const Value&, const Value&))
    {
        if (!target(*s.target, op.out) || !operand(*s.value->lhs, op.in[0]) || !operand(*s.value->rhs, op.in[1]))
            return;
        op.kind = FlatCodeKind::Arith;
        op.arith = which;
        op.general = general;
    }

    // A literal argument is a whole number once and for all (or never: the general way then).
    bool face(const Stmt& s, FlatOp& op)
    {
        const Expr& call = *s.value;
        if (!call.face || call.args.size() > NumberFace::kMostArgs || !target(*s.target, op.out))
            return false;
        for (std::size_t k = 0; k < call.args.size(); ++k) {
            const Expr* a = call.args[k].get();
            if (a && a->kind == ExprKind::Literal) {
                if (!wholeNumber(a->value, op.whole[k]))
                    return false;
                continue;
            }
            if (!a || !operand(*a, op.in[op.variables]))
                return false;
            op.at[op.variables++] = static_cast<std::uint8_t>(k);
        }
        op.face = call.face;
        op.count = static_cast<std::uint8_t>(call.args.size());
        return true;
    }

    // Each condition jumps past its branch unless True; each branch but the last jumps to the end.
    void ifStatement(const Stmt& s)
    {
        const std::size_t n = s.conditions.size();
        const bool hasElse = s.blocks.size() > n;
        std::vector<std::size_t> conditions, toEnd;
        for (std::size_t k = 0; k < n; ++k) {
            conditions.push_back(ops_.size());
            condition(*s.conditions[k], s, k == 0);
            block(s.blocks[k]);
            if (k + 1 < n || hasElse) {
                toEnd.push_back(ops_.size());
                FlatOp jump;
                jump.kind = FlatCodeKind::Jump;
                jump.startsStatement = false;
                jump.stmt = &s;
                push(jump);
            }
            ops_[conditions.back()].target = static_cast<std::uint32_t>(ops_.size());
        }
        if (hasElse)
            block(s.blocks.back());
        const auto end = static_cast<std::uint32_t>(ops_.size());
        for (const std::size_t j : toEnd)
            ops_[j].target = ops_[j].resume = end;
        // An error in a condition leaves the whole If, as its statement's.
        for (const std::size_t c : conditions)
            ops_[c].resume = end;
    }

    void condition(const Expr& e, const Stmt& s, bool first)
    {
        FlatOp op;
        op.stmt = &s;
        op.startsStatement = first;
        op.condition = &e;
        op.kind = FlatCodeKind::Test;
        if (comparison(e, op, 0)) {
            op.kind = FlatCodeKind::Compare;
        } else if (e.kind == ExprKind::Binary && (e.op == Op::And || e.op == Op::Or) && comparison(*e.lhs, op, 0) &&
                   comparison(*e.rhs, op, 1)) {
            op.kind = FlatCodeKind::Compare2;
            op.isOr = e.op == Op::Or;
        }
        push(op);
    }

    bool comparison(const Expr& e, FlatOp& op, int which)
    {
        if (!isComparison(e) || !operand(*e.lhs, op.in[2 * which]) || !operand(*e.rhs, op.in[2 * which + 1]))
            return false;
        op.cmp[which] = cmpOpOf(e.op);
        op.orders[which] = ordersOf(op.cmp[which]);
        return true;
    }

    // A literal, or a variable whose cell its first run kept.
    bool operand(const Expr& e, FlatOperand& o) const
    {
        if (e.kind == ExprKind::Literal) {
            o.offset = reinterpret_cast<std::uintptr_t>(&e.value);
            return true;
        }
        if (e.globalCell) {
            o.offset = reinterpret_cast<std::uintptr_t>(e.globalCell);
            return true;
        }
        if (!e.localCell || !proc_)
            return false;
        o.base = 1;
        o.offset = static_cast<std::uintptr_t>(e.slot) * sizeof(Value);
        return true;
    }

    // A variable assigned in place: a global, or a local that is no ByRef parameter.
    bool target(const Expr& e, FlatOperand& o) const
    {
        if (!operand(e, o))
            return false;
        const auto slot = static_cast<std::size_t>(e.slot);
        return o.base == 0 || slot >= proc_->params.size() || proc_->params[slot].byVal;
    }

    std::vector<FlatOp>& ops_;
    const Procedure* proc_;
};

std::shared_ptr<const FlatCode> layOut(const Block& block, const Frame& f, std::shared_ptr<const FlatCode> previous)
{
    auto code = std::make_shared<FlatCode>();
    Layout(code->ops, f).block(block);
    FlatOp end;
    end.kind = FlatCodeKind::End;
    code->ops.push_back(end);
    for (FlatOp& op : code->ops)
        op.to = code->ops.data() + op.target;
    // Made with its shared pointer's count (two counts and a table pointer) in one block.
    code->charge.add(heapBlock(sizeof(FlatCode) + 16) + heapBlock(code->ops.capacity() * sizeof(FlatOp)));
    if (previous)
        code->layouts = previous->layouts + 1;
    code->previous = std::move(previous);
    return code;
}

} // namespace

// One run of a layout.
class FlatRun {
public:
    FlatRun(Interpreter& in, const FlatCode& code, Frame& f) : in_(in), code_(code), f_(f) {}

    // The loop and its error handling in one function: the operation running stays in a register
    // for the handler to find.
    [[gnu::always_inline]] Flow run()
    {
        const FlatOp* const first = code_.ops.data();
        const FlatCells cells{{0, reinterpret_cast<std::uintptr_t>(f_.locals)}};
        Interpreter& in = in_;
        const FlatOp* op = first;
        for (;;) {
            try {
                try {
                    // Released objects' Class_Terminates run before each statement: before
                    // every operation but a jump and an ElseIf's condition.
                    const auto releases = [&in] {
                        if (in.releasesPending())
                            in.runReleases();
                    };
                    for (;;) {
                        switch (op->kind) {
                        default:
                            __builtin_unreachable();
                        case FlatCodeKind::End:
                            return Flow::Normal;
                        case FlatCodeKind::Jump:
                            op = op->to;
                            continue;
                        case FlatCodeKind::Compare:
                            if (op->startsStatement)
                                releases();
                            op = compare(*op, 0, cells) == 1 ? op + 1 : op->to;
                            continue;
                        case FlatCodeKind::Compare2: {
                            if (op->startsStatement)
                                releases();
                            const int l = compare(*op, 0, cells);
                            const int r = compare(*op, 1, cells);
                            const bool yes = op->isOr ? l == 1 || r == 1 : l == 1 && r == 1;
                            op = yes ? op + 1 : op->to;
                            continue;
                        }
                        case FlatCodeKind::Test:
                            if (op->startsStatement)
                                releases();
                            op = Compiled::truth(in, *op->condition, f_) == 1 ? op + 1 : op->to;
                            continue;
                        case FlatCodeKind::Copy:
                            releases();
                            copy(*op, cells);
                            break;
                        case FlatCodeKind::Arith:
                            releases();
                            arith(*op, cells);
                            break;
                        case FlatCodeKind::Face:
                            releases();
                            face(*op, cells);
                            break;
                        case FlatCodeKind::FacePair:
                            releases();
                            facePair(*op, cells);
                            break;
                        case FlatCodeKind::Statement:
                            releases();
                            if (const Flow flow = statement(*op->stmt); flow != Flow::Normal) {
                                in.checkInterrupt();
                                return flow;
                            }
                            break;
                        }
                        // A stop that came while the statement ran ends the script on its line.
                        in.checkInterrupt();
                        ++op;
                    }
                } catch (const std::bad_alloc&) {
                    raise(err::OutOfMemory);
                } catch (const std::length_error&) {
                    raise(err::OutOfMemory);
                }
            } catch (const ScriptError& e) {
                in.resumeAfter(*op->stmt, e, f_);
                op = first + op->resume;
            } catch (const Interrupted&) {
                in.placeStop(*op->stmt, f_);
                throw;
            }
        }
    }

private:
    Flow statement(const Stmt& s)
    {
        if (s.run)
            return s.run(in_, s, f_);
        code_.stale = true;
        return in_.execFirst(s, f_);
    }

    // Objects and arrays take assignment's default-member and copy rules, and a reference is
    // looked through: the general way.
    void copy(const FlatOp& op, const FlatCells& cells)
    {
        const Value& v = read(op.in[0], cells);
        const Type t = v.plainType();
        if (t == Type::Object || t == Type::Array || t == Type::Ref) {
            in_.exec(*op.stmt, f_);
            return;
        }
        Value& target = cellOf(op.out, cells);
        if (&target != &v)
            target = v;
    }

    void arith(const FlatOp& op, const FlatCells& cells)
    {
        const Value& a = read(op.in[0], cells);
        const Value& b = read(op.in[1], cells);
        // Both operands are read before the target is written, so it may be one of them.
        if (!plainNumberArith(op.arith, a, b, cellOf(op.out, cells)))
            Compiled::store(in_, *op.stmt->target, op.general(a, b), f_);
    }

    // An argument that is not a whole number: the general way evaluates the call again (reading
    // variables runs no code). A face that declines: the member is called the general way.
    void face(const FlatOp& op, const FlatCells& cells)
    {
        static_assert(NumberFace::kMostArgs == 4);
        std::int64_t whole[] = {op.whole[0], op.whole[1], op.whole[2], op.whole[3]};
        if (!wholeArguments(op, cells, whole))
            in_.exec(*op.stmt, f_);
        else if (!op.face->answer(std::span<const std::int64_t>(whole, op.count), cellOf(op.out, cells)))
            declined(op);
    }

    void facePair(const FlatOp& op, const FlatCells& cells)
    {
        std::int64_t whole[] = {op.whole[0], op.whole[1]};
        if (!wholeArguments(op, cells, whole))
            in_.exec(*op.stmt, f_);
        else if (!op.face->pair(op.face->context, whole[0], whole[1], cellOf(op.out, cells)))
            declined(op);
    }

    // The variables among the arguments as whole numbers, into their places; a ByRef parameter's
    // reference is looked through when its cell is no number itself.
    static bool wholeArguments(const FlatOp& op, const FlatCells& cells, std::int64_t* whole)
    {
        for (std::size_t j = 0; j < op.variables; ++j) {
            const Value& v = read(op.in[j], cells);
            if (!wholeNumber(v, whole[op.at[j]]) && !wholeNumber(v.deref(), whole[op.at[j]]))
                return false;
        }
        return true;
    }

    void declined(const FlatOp& op)
    {
        Compiled::store(in_, *op.stmt->target, in_.evalMemberWithoutFace(*op.stmt->value, f_), f_);
    }

    Interpreter& in_;
    const FlatCode& code_;
    Frame& f_;
};

Flow Flat::run(Interpreter& in, const Block& block, Frame& f)
{
    if (!block.flat || (block.flat->stale && block.flat->layouts < kMostLayouts))
        block.flat = layOut(block, f, std::move(block.flat));
    return FlatRun(in, *block.flat, f).run();
}

} // namespace vbs
