#pragma once
// Flat: a block's statements laid out as one array of operations that one loop runs. A block is
// laid out at its second run, when its statements' first runs have bound their names and picked
// their compiled forms (compiled.h). An If becomes its conditions and branches in a row with
// jumps, so a nested If costs no call and no statement loop of its own; an assignment or a
// comparison of variables and literals reads its operands from cells resolved when laying out (a
// local by its slot, a global or a literal by its address), without looking for a reference: only
// a ByRef parameter's cell holds one, and it fails the quick paths, which then take the general
// way. A host's number face is called with its literal arguments taken as numbers once. Any other
// statement is one operation that runs its compiled handler (loops among them: they keep their
// interrupt check at each pass, and their bodies are blocks laid out in turn). Nothing jumps
// backwards; the interrupt is looked at after each statement, so a stopped script starts none.
//
// Each operation keeps its statement: an error is placed on that statement's line, and On Error
// Resume Next goes on where the statement loop would, after the statement, or after the whole If
// when one of its conditions failed. Released objects' Class_Terminates run before each
// statement, as between the tree walk's statements. A statement that had not run when its block
// was laid out runs its first run there and marks the layout stale: the block's next run lays it
// out again (a few times at most; a stale layout stays right, only slower). A layout outlives its
// replacement while the block lives, as an outer run of the same procedure may still be in it.

#include "vbscript/ast.h"

namespace vbs {

class Flat {
public:
    // Runs a block that has run before, laying it out first when it has no layout or a stale one.
    static Flow run(Interpreter& in, const Block& block, Frame& f);
};

} // namespace vbs
