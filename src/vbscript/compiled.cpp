#include "vbscript/compiled.h"

#include "vbscript/interpreter.h"
#include "vbscript/number_face.h"

#include <cstdint>
#include <span>

namespace vbs {

namespace {

// A variable whose cell the node keeps (bound on its first use).
bool hasCell(const Expr& e)
{
    return e.localCell || e.globalCell;
}

// An operand read in place: a literal, or a variable with its cell.
bool isLeaf(const Expr& e)
{
    return e.kind == ExprKind::Literal || hasCell(e);
}

Value& cell(const Expr& e, Frame& f)
{
    return e.localCell ? f.locals[e.slot].deref() : e.globalCell->deref();
}

const Value& leaf(const Expr& e, Frame& f)
{
    if (e.localCell)
        return f.locals[e.slot].deref();
    if (e.globalCell)
        return e.globalCell->deref();
    return e.value;
}

bool leaves(const std::vector<std::unique_ptr<Expr>>& args)
{
    for (const auto& a : args)
        if (!a || !isLeaf(*a))
            return false;
    return true;
}

// A condition the compiled form judges as True, False or Null: a comparison, or And/Or of such.
bool isCondition(const Expr& e)
{
    if (isComparison(e))
        return true;
    return e.kind == ExprKind::Binary && (e.op == Op::And || e.op == Op::Or) && isCondition(*e.lhs) &&
           isCondition(*e.rhs);
}

} // namespace

// A plain value moved into the cell; an object (its default member's value), an array (copied)
// or a reference the general way.
void Compiled::store(Interpreter& in, const Expr& target, Value&& v, Frame& f)
{
    const Type t = v.type();
    if (v.isRef() || t == Type::Object || t == Type::Array)
        in.assign(target, std::move(v), f, false);
    else
        cell(target, f) = std::move(v);
}

StmtRun Compiled::pick(Interpreter& in, const Stmt& s)
{
    if (s.kind == StmtKind::If)
        return &runIf;
    if (s.kind != StmtKind::Assign || !hasCell(*s.target))
        return &general;
    const Expr& v = *s.value;
    // The first run bound every name; a plain variable read as a value keeps its cell from now.
    const Expr* operands[] = {&v, v.lhs.get(), v.rhs.get()};
    for (const Expr* operand : operands)
        if (operand && operand->kind == ExprKind::Name)
            in.keepCell(*operand);
    if (isLeaf(v))
        return &assignLeaf;
    if (v.kind == ExprKind::Member && v.face && v.args.size() <= NumberFace::kMostArgs && leaves(v.args))
        return &assignFace;
    if (v.kind == ExprKind::Binary && isLeaf(*v.lhs) && isLeaf(*v.rhs)) {
        switch (v.op) {
        case Op::Add: return &assignArith<ArithOp::Add, add>;
        case Op::Sub: return &assignArith<ArithOp::Sub, sub>;
        case Op::Mul: return &assignArith<ArithOp::Mul, mul>;
        default: break;
        }
    }
    return &general;
}

Compiled::Shape Compiled::shape(const Stmt& s)
{
    if (s.run == &runIf)
        return Shape::If;
    if (s.run == &assignLeaf)
        return Shape::Leaf;
    if (s.run == &assignFace)
        return Shape::Face;
    if (s.run == &assignArith<ArithOp::Add, add>)
        return Shape::Add;
    if (s.run == &assignArith<ArithOp::Sub, sub>)
        return Shape::Sub;
    if (s.run == &assignArith<ArithOp::Mul, mul>)
        return Shape::Mul;
    return Shape::Other;
}

Flow Compiled::general(Interpreter& in, const Stmt& s, Frame& f)
{
    return in.exec(s, f);
}

Flow Compiled::runIf(Interpreter& in, const Stmt& s, Frame& f)
{
    const std::size_t n = s.conditions.size();
    for (std::size_t k = 0; k < n; ++k)
        if (truth(in, *s.conditions[k], f) == 1)
            return in.execBlock(s.blocks[k], f);
    if (s.blocks.size() > n)
        return in.execBlock(s.blocks.back(), f);
    return Flow::Normal;
}

Flow Compiled::assignLeaf(Interpreter& in, const Stmt& s, Frame& f)
{
    const Value& v = leaf(*s.value, f);
    if (v.isObject() || v.isArray())
        return general(in, s, f);
    Value& target = cell(*s.target, f);
    if (&target != &v)
        target = v;
    return Flow::Normal;
}

Flow Compiled::assignFace(Interpreter& in, const Stmt& s, Frame& f)
{
    // The face was found at the first run on the named object, which stays what it is.
    const Expr& call = *s.value;
    const std::size_t n = call.args.size();
    std::int64_t whole[NumberFace::kMostArgs];
    for (std::size_t k = 0; k < n; ++k)
        if (!wholeNumber(leaf(*call.args[k], f), whole[k]))
            return general(in, s, f);
    // A face answers a number or declines without touching the cell: its answer goes straight in.
    if (!call.face->answer(std::span<const std::int64_t>(whole, n), cell(*s.target, f)))
        store(in, *s.target, in.evalMemberWithoutFace(call, f), f);
    return Flow::Normal;
}

template <ArithOp op, Value (*general)(const Value&, const Value&)>
Flow Compiled::assignArith(Interpreter& in, const Stmt& s, Frame& f)
{
    const Expr& e = *s.value;
    const Value& a = leaf(*e.lhs, f);
    const Value& b = leaf(*e.rhs, f);
    // numberArith reads both operands before it writes, so the target may be one of them.
    if (!numberArith(op, a, b, cell(*s.target, f)))
        store(in, *s.target, general(a, b), f);
    return Flow::Normal;
}

int Compiled::firstTruth(Interpreter& in, const Expr& e, Frame& f)
{
    if (isCondition(e) && !isComparison(e)) {
        e.truthRun = pickTruth(e);
        return e.truthRun(in, e, f);
    }
    const int r = isComparison(e) ? in.comparisonTruth(e, f) : in.truth(e, f) ? 1 : 0;
    e.truthRun = pickTruth(e);
    return r;
}

TruthRun Compiled::pickTruth(const Expr& e)
{
    if (isComparison(e)) {
        if (!isLeaf(*e.lhs) || !isLeaf(*e.rhs))
            return &comparisonTruth;
        static constexpr TruthRun kByOp[] = {&leafComparison<CmpOp::Eq>, &leafComparison<CmpOp::Ne>,
                                             &leafComparison<CmpOp::Lt>, &leafComparison<CmpOp::Le>,
                                             &leafComparison<CmpOp::Gt>, &leafComparison<CmpOp::Ge>};
        return kByOp[static_cast<int>(cmpOpOf(e.op))];
    }
    if (isCondition(e))
        return e.op == Op::And ? &andTruth : &orTruth;
    return &generalTruth;
}

int Compiled::generalTruth(Interpreter& in, const Expr& e, Frame& f)
{
    return in.truth(e, f) ? 1 : 0;
}

int Compiled::comparisonTruth(Interpreter& in, const Expr& e, Frame& f)
{
    return in.comparisonTruth(e, f);
}

template <CmpOp op>
int Compiled::leafComparison(Interpreter&, const Expr& e, Frame& f)
{
    const Value& a = leaf(*e.lhs, f);
    const Value& b = leaf(*e.rhs, f);
    if (const int quick = numberCmpTruth(op, a, b); quick != -2)
        return quick;
    return otherCmpTruth(op, a, b);
}

// Both sides are judged, the left first, as And and Or evaluate both; Null And False is False,
// Null Or True is True, else Null stays.
int Compiled::andTruth(Interpreter& in, const Expr& e, Frame& f)
{
    const int l = truth(in, *e.lhs, f);
    const int r = truth(in, *e.rhs, f);
    return l == 0 || r == 0 ? 0 : l == 1 && r == 1 ? 1 : -1;
}

int Compiled::orTruth(Interpreter& in, const Expr& e, Frame& f)
{
    const int l = truth(in, *e.lhs, f);
    const int r = truth(in, *e.rhs, f);
    return l == 1 || r == 1 ? 1 : l == 0 && r == 0 ? 0 : -1;
}

} // namespace vbs
