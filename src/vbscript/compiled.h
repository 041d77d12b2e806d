#pragma once
// Compiled: the quick form of statements and conditions. After a statement's first run (its names
// bound, the named objects' number faces found) it gets a handler picked once by its shape, so a
// later run goes straight to the work: no switch over node kinds, operands read in their cells,
// numbers added and compared unboxed, a host's number face called through its pointer, the result
// moved into the target's cell. A handler meets anything its shape does not cover (a text, an
// object, a face that declines) by taking the general way for that run, which gives the same
// result, errors and order: nothing it read on the way runs code.
//
// Compiled are the shapes a quote callback runs: assignment to a variable of a variable, a
// literal, a sum, difference or product of those, or a number face's call; If; comparisons of
// variables and literals and And/Or of such conditions. Every other statement runs the tree walk
// (Interpreter::exec) as its handler: loops keep their interrupt check at each pass, and their
// bodies' statements are compiled one by one. Errors keep their place, as a handler runs inside
// the same statement loop that places them.

#include "vbscript/ast.h"

namespace vbs {

class Compiled {
public:
    // The shape pick chose for a statement that has run (Other: the tree walk, or not run yet);
    // the flat form (flat_code.h) lays the same shapes out as its operations.
    enum class Shape : uint8_t { Other, If, Leaf, Face, Add, Sub, Mul };
    static Shape shape(const Stmt& s);
    // The handler of a statement that has run once.
    static StmtRun pick(Interpreter& in, const Stmt& s);
    // A value stored into a variable the compiled form resolved, as assignment stores it.
    static void store(Interpreter& in, const Expr& target, Value&& v, Frame& f);
    // The truth of a condition (1 True, 0 False, -1 Null), its compiled form picked at the first.
    static int truth(Interpreter& in, const Expr& e, Frame& f)
    {
        return e.truthRun ? e.truthRun(in, e, f) : firstTruth(in, e, f);
    }

private:
    static int firstTruth(Interpreter& in, const Expr& e, Frame& f);
    static TruthRun pickTruth(const Expr& e);

    static Flow general(Interpreter& in, const Stmt& s, Frame& f);
    static Flow runIf(Interpreter& in, const Stmt& s, Frame& f);
    static Flow assignLeaf(Interpreter& in, const Stmt& s, Frame& f);
    static Flow assignFace(Interpreter& in, const Stmt& s, Frame& f);
    template <ArithOp op, Value (*general)(const Value&, const Value&)>
    static Flow assignArith(Interpreter& in, const Stmt& s, Frame& f);

    static int generalTruth(Interpreter& in, const Expr& e, Frame& f);
    static int comparisonTruth(Interpreter& in, const Expr& e, Frame& f);
    template <CmpOp op>
    static int leafComparison(Interpreter& in, const Expr& e, Frame& f);
    static int andTruth(Interpreter& in, const Expr& e, Frame& f);
    static int orTruth(Interpreter& in, const Expr& e, Frame& f);
};

} // namespace vbs
