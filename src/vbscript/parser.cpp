/*
 * Turns script text into a syntax tree by recursive descent: lex() makes the tokens, Parser walks
 * them with a cursor, and a grammar rule is a method that leaves the cursor just past what it
 * read. Blocks and statements call each other, while expressions descend a ladder of methods from
 * the loosest operator to single operands. Names declared in a procedure collect in its locals
 * list as the body is read; bindLocals() then adds the names it assigns and gives variable
 * references their slot numbers. Errors leave as a SyntaxError exception, so a caller gets a whole
 * tree or none.
 */
#include "vbscript/parser.h"

#include "vbscript/lexer.h"
#include "vbscript/memory_meter.h"
#include "vbscript/stack_guard.h"

#include <algorithm>
#include <array>
#include <functional>

namespace vbs {

namespace {

namespace se {
// Numbers carried by SyntaxError. OutOfStack is shared by three limits: nesting depth, the stack
// floor and the height of an expression.
constexpr int SyntaxError = 1002;
constexpr int ExpectedLParen = 1005;
constexpr int ExpectedRParen = 1006;
constexpr int ExpectedIdentifier = 1010;
constexpr int ExpectedEquals = 1011;
constexpr int ExpectedIf = 1012;
constexpr int ExpectedTo = 1013;
constexpr int ExpectedEnd = 1014;
constexpr int ExpectedFunction = 1015;
constexpr int ExpectedSub = 1016;
constexpr int ExpectedThen = 1017;
constexpr int ExpectedWend = 1018;
constexpr int ExpectedLoop = 1019;
constexpr int ExpectedNext = 1020;
constexpr int ExpectedCase = 1021;
constexpr int ExpectedSelect = 1022;
constexpr int ExpectedExpression = 1023;
constexpr int ExpectedStatement = 1024;
constexpr int ExpectedEndOfStatement = 1025;
constexpr int ExpectedInteger = 1026;
constexpr int ExpectedWhileUntil = 1027;
constexpr int ExpectedWith = 1029;
constexpr int InvalidExit = 1039;
constexpr int InvalidForVariable = 1040;
constexpr int NameRedefined = 1041;
constexpr int ParensOnSubCall = 1044;
constexpr int ExpectedIn = 1046;
constexpr int ExpectedClass = 1047;
constexpr int ExpectedLetSetGet = 1049;
constexpr int ExpectedProperty = 1050;
constexpr int MultipleDefault = 1052;
constexpr int InitTermArguments = 1053;
constexpr int LetSetNeedsArgument = 1054;
constexpr int UnexpectedNext = 1055;
constexpr int DefaultPlacement = 1056;
constexpr int DefaultNeedsPublic = 1057;
constexpr int OutOfStack = 28;
} // namespace se

// Nesting deeper than this (expressions, blocks) is refused rather than risk the stack.
constexpr int kMaxNesting = 200;
// What a node of the tree keeps: its own block and its share of the lists that hold it (a block's
// statements, a call's arguments).
constexpr std::size_t kStmtBytes = heapBlock(sizeof(Stmt)) + 2 * sizeof(void*);
constexpr std::size_t kExprBytes = heapBlock(sizeof(Expr)) + 2 * sizeof(void*);
// Longest chain of operators or member accesses in one expression (1+1+...+1, a.b.c...).
constexpr int kMaxHeight = 1000;

// Entries must be lower case, since they are compared with a lexeme's `lower`. The count in the
// type has to grow with the list: one entry too many does not compile, one too few leaves an empty
// view at the end.
constexpr std::array<std::u16string_view, 57> kReserved = {
    u"and", u"byref", u"byval", u"call", u"case", u"class", u"const", u"dim", u"do", u"each", u"else",
    u"elseif", u"empty", u"end", u"eqv", u"erase", u"exit", u"false", u"for", u"function", u"goto",
    u"if", u"imp", u"in", u"is", u"loop", u"me", u"mod", u"new", u"next", u"not", u"nothing", u"null",
    u"on", u"option", u"or", u"preserve", u"private", u"public", u"redim", u"rem", u"resume",
    u"select", u"set", u"sub", u"then", u"to", u"true", u"until", u"wend", u"while", u"with", u"xor",
    u"default", u"property", u"stop", u"let"};

bool reserved(std::u16string_view lower)
{
    // "default", "property", "let" and "stop" are keywords only where a statement starts.
    if (lower == u"default" || lower == u"property" || lower == u"let" || lower == u"stop")
        return false;
    return std::find(kReserved.begin(), kReserved.end(), lower) != kReserved.end();
}

// What exitStatement() needs to know about its surroundings. Each procedure and each top-level
// statement starts with a fresh one, so loop counts do not leak from one into another.
struct Context {
    int doDepth = 0, forDepth = 0;
    // Null outside a procedure, which is how Exit Sub, Exit Function and Exit Property are refused
    // at the top level.
    const Procedure* proc = nullptr;
    bool inClass = false;
};

// Meant for one parse: the cursor, the counters and the byte total are not reset. The token list
// must be non-empty and end in Tok::End, because cur() indexes without a check and the loops stop
// on that token.
class Parser {
public:
    explicit Parser(std::vector<Lexeme> tokens) : t_(std::move(tokens)) {}

    std::unique_ptr<Program> program()
    {
        auto prog = std::make_unique<Program>();
        // Set before anything is parsed, because a Dim outside a procedure writes its names
        // through this pointer.
        prog_ = prog.get();
        skipNewlines();
        // Option Explicit is looked for at this one place, ahead of the loop; statement() refuses
        // the word anywhere later.
        if (isWord(u"option")) {
            next();
            expectWord(u"explicit", se::SyntaxError);
            prog->optionExplicit = true;
            endStatement();
        }
        for (;;) {
            skipNewlines();
            if (cur().kind == Tok::End)
                break;
            topLevel(*prog);
        }
        // The whole tree is charged in one step once it is complete. A parse that throws does not
        // reach this line.
        prog->charge.add(heapBlock(sizeof(Program)) + kept_);
        return prog;
    }

    // Newlines may surround the expression, but any other token left over is an error. prog_ stays
    // null here, which works because no expression rule declares a name.
    std::unique_ptr<Expr> expressionOnly()
    {
        skipNewlines();
        auto e = expr();
        skipNewlines();
        if (cur().kind != Tok::End)
            fail(se::ExpectedEndOfStatement);
        return e;
    }

private:
    // ---- tokens

    const Lexeme& cur() const { return t_[p_]; }
    // Clamped to the last token, so looking past the end of the script yields that token again
    // instead of reading outside the list.
    const Lexeme& peek(std::size_t k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
    void next()
    {
        // The cursor stays on the last token. Rules can therefore call next() at the end of the
        // script and let the following check report what is missing.
        if (p_ + 1 < t_.size())
            ++p_;
    }
    // The position reported is that of the current token. A check made after next() points past
    // the word it is about, so where a check stands decides what the user sees.
    [[noreturn]] void fail(int number) const { throw SyntaxError{number, cur().line, cur().col}; }
    // Keywords arrive as ordinary identifiers and are told apart by spelling alone. `w` must be
    // given in lower case.
    bool isWord(std::u16string_view w) const { return cur().kind == Tok::Ident && cur().lower == w; }
    bool isWordAt(std::size_t k, std::u16string_view w) const
    {
        return peek(k).kind == Tok::Ident && peek(k).lower == w;
    }
    bool isOp(std::u16string_view o) const { return cur().kind == Tok::Op && cur().lower == o; }
    void expectWord(std::u16string_view w, int number)
    {
        if (!isWord(w))
            fail(number);
        next();
    }
    void expectOp(std::u16string_view o, int number)
    {
        if (!isOp(o))
            fail(number);
        next();
    }
    bool acceptWord(std::u16string_view w)
    {
        if (!isWord(w))
            return false;
        next();
        return true;
    }
    bool acceptOp(std::u16string_view o)
    {
        if (!isOp(o))
            return false;
        next();
        return true;
    }
    void skipNewlines()
    {
        while (cur().kind == Tok::Newline)
            next();
    }
    // Inside a single-line If, `Else` ends a statement too: in `If a Then f 1 Else g` the argument
    // list of f has to stop there.
    bool atStatementEnd() const
    {
        return cur().kind == Tok::Newline || cur().kind == Tok::End || (singleLineIf_ > 0 && isWord(u"else"));
    }
    void endStatement()
    {
        if (!atStatementEnd())
            fail(se::ExpectedEndOfStatement);
        // Inside a single-line If the newline stays put, because inlineStatements() must still see
        // whether it was a ':' or the real end of the line. Tok::End is left in place as well.
        if (singleLineIf_ == 0 && cur().kind == Tok::Newline)
            next();
    }
    // A name being declared or defined.
    std::u16string identifier(std::u16string* lower = nullptr)
    {
        // reserved() lets default, property, let and stop through, so `Dim stop` declares a
        // variable of that name.
        if (cur().kind != Tok::Ident || reserved(cur().lower))
            fail(se::ExpectedIdentifier);
        std::u16string name = cur().text;
        keepName(name);
        if (lower)
            *lower = cur().lower;
        next();
        return name;
    }

    // Holds one nesting level for as long as it lives. A nested block If costs two, one in
    // statement() and one in block(): at the top level 100 of them reach 200, and a statement
    // inside the innermost would be refused.
    struct Nest {
        explicit Nest(Parser& p) : p_(p)
        {
            // If this throws, the destructor does not run and depth_ stays one too high. Nothing
            // in the parser catches the exception, so the count is not used again.
            if (++p_.depth_ > kMaxNesting || stackExhausted(p_.stackFloor_))
                p_.fail(se::OutOfStack);
        }
        ~Nest() { --p_.depth_; }
        Parser& p_;
    };

    // ---- top level

    void topLevel(Program& prog)
    {
        bool isPublic = true, isDefault = false, hadAccess = false;
        const std::size_t start = p_;
        // The access words are read before it is known what they belong to; the branches below
        // then reject the combinations that make no sense, such as `Private Class`.
        if (isWord(u"public") || isWord(u"private")) {
            isPublic = isWord(u"public");
            hadAccess = true;
            next();
            if (isWord(u"default")) {
                if (!isPublic)
                    fail(se::DefaultNeedsPublic);
                isDefault = true;
                next();
            }
        }
        if (isWord(u"sub") || isWord(u"function")) {
            if (isDefault)
                fail(se::DefaultPlacement);   // a default member is a class's
            prog.procedures.push_back(procedure(isPublic, false, nullptr));
            return;
        }
        if (isWord(u"property"))
            fail(se::SyntaxError);   // properties belong to classes
        if (isWord(u"class")) {
            if (hadAccess)
                fail(se::SyntaxError);
            prog.classes.push_back(classDef());
            return;
        }
        if (isDefault)
            fail(se::DefaultPlacement);
        // The name list follows the access word directly, as in `Public x, y(3)`, so there is no
        // Dim to step over. The result is an ordinary Dim statement, and isPublic is not recorded
        // for it.
        if (hadAccess) {
            // Public/Private at the top level declare variables (or constants).
            if (isWord(u"const")) {
                prog.body.push_back(constStatement());
                return;
            }
            (void)start;
            auto s = dimList(StmtKind::Dim);
            for (const DimItem& d : s->dims)
                prog.dims.push_back(d.target->lower);
            endStatement();
            prog.body.push_back(std::move(s));
            return;
        }
        // A new Context per statement: no loop is open and no procedure surrounds it.
        Context ctx;
        prog.body.push_back(statement(ctx));
    }

    std::unique_ptr<ClassDef> classDef()
    {
        const int line = cur().line;
        (void)line;
        next();   // Class
        kept_ += heapBlock(sizeof(ClassDef));
        auto cls = std::make_unique<ClassDef>();
        cls->name = identifier(&cls->lower);
        endStatement();
        // Each pass reads one member or the closing End Class. Members may come in any order,
        // which is why checks between fields and methods wait until after the loop.
        for (;;) {
            skipNewlines();
            if (cur().kind == Tok::End)
                fail(se::ExpectedEnd);
            if (isWord(u"end")) {
                next();
                expectWord(u"class", se::ExpectedClass);
                endStatement();
                break;
            }
            bool isPublic = true, isDefault = false, hadAccess = false;
            if (isWord(u"public") || isWord(u"private")) {
                isPublic = isWord(u"public");
                hadAccess = true;
                next();
                if (isWord(u"default")) {
                    if (!isPublic)
                        fail(se::DefaultNeedsPublic);
                    isDefault = true;
                    next();
                }
            } else if (isWord(u"default")) {
                fail(se::DefaultNeedsPublic);
            }
            if (isWord(u"sub") || isWord(u"function") || isWord(u"property")) {
                // The owner is stored as a raw pointer. It stays good when `cls` is returned,
                // since moving the unique_ptr does not move the ClassDef.
                auto proc = procedure(isPublic, true, cls.get());
                if (isDefault) {
                    // Tested after the member has been read, because only then is the kind of
                    // property known. Sub, Function and Property Get may be the default; Let and
                    // Set may not.
                    if (proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet)
                        fail(se::DefaultPlacement);
                    if (cls->defaultMember)
                        fail(se::MultipleDefault);
                    proc->isDefault = true;
                    // Taken before `proc` is moved into the methods list. The list takes over
                    // ownership of the same object, so the pointer remains valid.
                    cls->defaultMember = proc.get();
                }
                // Recognised by lower-case name, whatever the script's spelling. Both must have no
                // parameters.
                if (proc->lower == u"class_initialize" || proc->lower == u"class_terminate") {
                    if (!proc->params.empty())
                        fail(se::InitTermArguments);
                    (proc->lower == u"class_initialize" ? cls->initialize : cls->terminate) = proc.get();
                }
                cls->methods.push_back(std::move(proc));
                continue;
            }
            if (isDefault)
                fail(se::DefaultPlacement);
            // Without an access word a field has to start with Dim. Any other word in the class
            // body is reported as a missing End.
            if (!hadAccess && !isWord(u"dim"))
                fail(se::ExpectedEnd);
            // `Private x` has no Dim to skip; the cursor is already on the first name.
            if (!hadAccess)
                next();   // Dim
            if (isWord(u"const"))
                fail(se::SyntaxError);   // class constants are not part of the language
            for (;;) {
                ClassField f;
                f.isPublic = isPublic;
                f.name = identifier(&f.lower);
                // Compared in lower case, so `Count` and `count` in one class clash.
                for (const ClassField& o : cls->fields)
                    if (o.lower == f.lower)
                        fail(se::NameRedefined);
                // `a()` gives an array with an empty bounds list, `a(2, 3)` one with two bounds,
                // and plain `a` leaves isArray unset.
                if (acceptOp(u"(")) {
                    f.isArray = true;
                    if (!acceptOp(u")")) {
                        do
                            f.bounds.push_back(expr());
                        while (acceptOp(u","));
                        expectOp(u")", se::ExpectedRParen);
                    }
                }
                cls->fields.push_back(std::move(f));
                if (!acceptOp(u","))
                    break;
            }
            endStatement();
        }
        // Needs the complete class, as a field may be declared below a method of the same name.
        // The error is built by hand with the method's line, because fail() would point past End
        // Class, where the cursor now is.
        for (auto& m : cls->methods) {
            for (const ClassField& f : cls->fields)
                if (f.lower == m->lower)
                    throw SyntaxError{se::NameRedefined, m->line, 1};
            bindLocals(*m);
        }
        return cls;
    }

    // Fills `locals` in a fixed order that later serves as the slot order: parameters, then the
    // result, then names declared in the body. Slots are positions in this list, so an entry must
    // not be removed or moved once added.
    std::unique_ptr<Procedure> procedure(bool isPublic, bool inClass, ClassDef* owner)
    {
        kept_ += heapBlock(sizeof(Procedure));
        auto proc = std::make_unique<Procedure>();
        proc->isPublic = isPublic;
        proc->owner = owner;
        proc->line = cur().line;
        std::u16string endWord;
        int endError = se::ExpectedSub;
        if (acceptWord(u"sub")) {
            proc->kind = ProcKind::Sub;
            endWord = u"sub";
        } else if (acceptWord(u"function")) {
            proc->kind = ProcKind::Function;
            endWord = u"function";
            endError = se::ExpectedFunction;
        } else {
            // Reached when the word is neither Sub nor Function. The word itself is not checked
            // here: callers must have seen Sub, Function or Property under the cursor.
            next();   // Property
            if (!inClass)
                fail(se::SyntaxError);
            if (acceptWord(u"get"))
                proc->kind = ProcKind::PropertyGet;
            else if (acceptWord(u"let"))
                proc->kind = ProcKind::PropertyLet;
            else if (acceptWord(u"set"))
                proc->kind = ProcKind::PropertySet;
            else
                fail(se::ExpectedLetSetGet);
            endWord = u"property";
            endError = se::ExpectedProperty;
        }
        proc->name = identifier(&proc->lower);
        if (acceptOp(u"(")) {
            if (!acceptOp(u")")) {
                for (;;) {
                    Param prm;
                    if (acceptWord(u"byval"))
                        prm.byVal = true;
                    else
                        acceptWord(u"byref");
                    prm.name = identifier(&prm.lower);
                    // `a()` marks an array parameter. Bounds are not accepted between the
                    // parentheses.
                    if (acceptOp(u"(")) {
                        expectOp(u")", se::ExpectedRParen);
                        prm.isArray = true;
                    }
                    for (const Param& o : proc->params)
                        if (o.lower == prm.lower)
                            fail(se::NameRedefined);
                    proc->params.push_back(std::move(prm));
                    if (acceptOp(u")"))
                        break;
                    // After a comma the loop goes back to identifier(), so `(a, )` fails there
                    // with ExpectedIdentifier.
                    expectOp(u",", se::ExpectedRParen);
                }
            }
        }
        // Let and Set receive the assigned value as a parameter, so an empty list cannot work.
        if ((proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet) && proc->params.empty())
            fail(se::LetSetNeedsArgument);
        endStatement();
        for (const Param& prm : proc->params)
            proc->locals.push_back(prm.lower);
        // The procedure's own name becomes a local that holds the result. For `Function F(a, b)`
        // the locals are a, b, F, so resultSlot is 2 and a later `Dim c` gets slot 3. Adding it
        // after the parameters keeps their slots equal to their positions.
        if (proc->kind == ProcKind::Function || proc->kind == ProcKind::PropertyGet) {
            proc->resultSlot = static_cast<int>(proc->locals.size());
            proc->locals.push_back(proc->lower);
        }
        Context ctx;
        ctx.proc = proc.get();
        ctx.inClass = inClass;
        // While this is set, declareLocal() adds names to this procedure. It must be cleared after
        // the body, or the next top-level Dim would land in the wrong list.
        procLocals_ = &proc->locals;
        proc->body = block(ctx, {u"end"});
        procLocals_ = nullptr;
        // If the script ended inside the body, next() does not move and expectWord() fails with
        // endError. A missing End Sub is therefore reported as ExpectedSub at the end of the
        // script.
        next();   // End
        expectWord(endWord, endError);
        endStatement();
        // Methods are bound by classDef() once the whole class has been read. Binding here as well
        // would run bindLocals() twice on them.
        if (!owner)
            bindLocals(*proc);
        return proc;
    }

    // ---- statements

    // Statements up to (not including) one that starts with a word of `stops`.
    Block block(Context& ctx, std::initializer_list<std::u16string_view> stops)
    {
        Nest nest(*this);
        Block out;
        for (;;) {
            // Stop words count only at the start of a statement, and are compared before
            // statement() is called, since that would reject words such as Next or Loop.
            skipNewlines();
            // Running out of script is not an error here. The caller has to check for its closing
            // word afterwards and choose the error number.
            if (cur().kind == Tok::End)
                return out;
            if (cur().kind == Tok::Ident)
                for (std::u16string_view s : stops)
                    if (cur().lower == s)
                        return out;
            out.push_back(statement(ctx));
        }
    }

    // A block that must end with `End <word>`.
    Block endBlock(Context& ctx, std::u16string_view word, int number)
    {
        Block b = block(ctx, {u"end"});
        if (!isWord(u"end"))
            fail(se::ExpectedEnd);
        next();
        expectWord(word, number);
        endStatement();
        return b;
    }

    // The line is passed in because the cursor has often moved on by the time the node is made.
    // Nodes should be created here so that their bytes enter kept_.
    std::unique_ptr<Stmt> make(StmtKind k, int line)
    {
        kept_ += kStmtBytes;
        auto s = std::make_unique<Stmt>();
        s->kind = k;
        s->line = line;
        return s;
    }

    void declareLocal(const std::u16string& lower)
    {
        // Inside a procedure a name is entered once, so a second Dim of it, or a Dim of a
        // parameter, shares the existing slot. The second test is needed because the first also
        // fails for a name already present; without it such a local would be declared globally.
        if (procLocals_ && std::find(procLocals_->begin(), procLocals_->end(), lower) == procLocals_->end())
            procLocals_->push_back(lower);
        else if (!procLocals_)
            prog_->dims.push_back(lower);
    }

    std::unique_ptr<Stmt> statement(Context& ctx)
    {
        Nest nest(*this);
        const int line = cur().line;
        // A leading dot is a member of the enclosing With object, as in `.Name = 1`.
        if (cur().kind == Tok::Op && cur().lower == u".")
            return assignOrCall(ctx, line);
        if (cur().kind != Tok::Ident)
            fail(se::ExpectedStatement);
        // A copy, so it still holds the first word after next() has moved the cursor; the Execute
        // branch relies on that.
        const std::u16string w = cur().lower;
        if (w == u"dim") {
            next();
            auto s = dimList(StmtKind::Dim);
            endStatement();
            return s;
        }
        if (w == u"redim") {
            next();
            const bool preserve = acceptWord(u"preserve");
            auto s = dimList(StmtKind::ReDim);
            s->preserve = preserve;
            // `ReDim a` and `ReDim a()` are both refused, while Dim accepts both.
            for (const DimItem& d : s->dims)
                if (d.bounds.empty())
                    fail(se::ExpectedLParen);
            endStatement();
            return s;
        }
        if (w == u"const")
            return constStatement();
        if (w == u"erase") {
            next();
            auto s = make(StmtKind::Erase, line);
            do {
                // Erase reuses the dims list with just a target in each item. Only plain names are
                // read, not members or elements.
                DimItem d;
                d.target = nameExpr();
                s->dims.push_back(std::move(d));
            } while (acceptOp(u","));
            endStatement();
            return s;
        }
        if (w == u"set") {
            next();
            auto s = make(StmtKind::Set, line);
            // The target is read with reference(), which stops at `=`. expr() would take `a = b`
            // whole, as a comparison, and leave no `=` to find.
            s->target = reference();
            expectOp(u"=", se::ExpectedEquals);
            s->value = expr();
            endStatement();
            return s;
        }
        if (w == u"let") {
            next();
            return assignOrCall(ctx, line, true);
        }
        // `stop` is the statement only when nothing follows it. In `stop = 1` the test fails and
        // the word reaches assignOrCall() as a variable.
        if (w == u"stop" && (peek().kind == Tok::Newline || peek().kind == Tok::End ||
                             (singleLineIf_ > 0 && peek().kind == Tok::Ident && peek().lower == u"else"))) {
            next();
            endStatement();
            return make(StmtKind::Stop, line);
        }
        if (w == u"call") {
            next();
            auto s = make(StmtKind::Call, line);
            // Here the parentheses keep their meaning: `Call f(1, 2)` takes both arguments from
            // reference(), with none of the rearranging that assignOrCall() does for a bare `f
            // (1)`.
            s->target = reference();
            endStatement();
            return s;
        }
        if (w == u"if")
            return ifStatement(ctx, line);
        if (w == u"select")
            return selectStatement(ctx, line);
        if (w == u"for")
            return forStatement(ctx, line);
        if (w == u"do")
            return doStatement(ctx, line);
        if (w == u"while") {
            next();
            auto s = make(StmtKind::While, line);
            s->value = expr();
            endStatement();
            ++ctx.doDepth;   // Exit Do does not leave While, but nesting is counted the same
            --ctx.doDepth;
            s->body = block(ctx, {u"wend"});
            expectWord(u"wend", se::ExpectedWend);
            endStatement();
            return s;
        }
        if (w == u"exit")
            return exitStatement(ctx, line);
        if (w == u"on") {
            next();
            expectWord(u"error", se::SyntaxError);
            std::unique_ptr<Stmt> s;
            if (acceptWord(u"resume")) {
                expectWord(u"next", se::SyntaxError);
                s = make(StmtKind::OnErrorResumeNext, line);
            } else {
                expectWord(u"goto", se::SyntaxError);
                // Zero is the one target accepted after GoTo; labels and other numbers are errors.
                if (cur().kind != Tok::Integer || cur().ival != 0)
                    fail(se::SyntaxError);
                next();
                s = make(StmtKind::OnErrorGoto0, line);
            }
            endStatement();
            return s;
        }
        if (w == u"with") {
            next();
            auto s = make(StmtKind::With, line);
            s->value = expr();
            endStatement();
            s->body = endBlock(ctx, u"with", se::ExpectedWith);
            return s;
        }
        if (w == u"randomize") {
            next();
            auto s = make(StmtKind::Randomize, line);
            // The seed is optional; `value` stays null when it is left out.
            if (!atStatementEnd())
                s->value = expr();
            endStatement();
            return s;
        }
        // These words are not reserved and may also be variables: `execute = 1` and `execute.x` go
        // to assignOrCall(). With a space before the dot, `Execute .code` is the statement with a
        // With member as its argument.
        if ((w == u"execute" || w == u"executeglobal") && !isOpAt(1, u"=") && !(isOpAt(1, u".") && !peek().spaceBefore)) {
            next();
            auto s = make(w == u"execute" ? StmtKind::Execute : StmtKind::ExecuteGlobal, line);
            s->value = expr();
            endStatement();
            return s;
        }
        if (w == u"sub" || w == u"function" || w == u"class" || w == u"property" || w == u"public" ||
            w == u"private")
            fail(se::SyntaxError);   // definitions only at the top level
        if (w == u"option")
            fail(se::SyntaxError);   // Option Explicit must come first
        // The Next of an open For is taken as a stop word by block(), so one that gets here has no
        // loop.
        if (w == u"next")
            fail(se::UnexpectedNext);
        // What is left is a name, Me, or a keyword out of place such as a stray Loop, Wend or End;
        // the keywords fall through to the error.
        if (w == u"me" || !reserved(w))
            return assignOrCall(ctx, line);
        fail(se::ExpectedStatement);
    }

    bool isOpAt(std::size_t k, std::u16string_view o) const { return peek(k).kind == Tok::Op && peek(k).lower == o; }

    // Decides between assignment and call after the fact: the leading reference looks the same in
    // both, and only the token behind it tells them apart.
    std::unique_ptr<Stmt> assignOrCall(Context&, int line, bool mustAssign = false)
    {
        const std::size_t start = p_;
        auto ref = reference();
        // The first `=` assigns and later ones compare: `a = b = c` stores the result of `b = c`
        // in a.
        if (acceptOp(u"=")) {
            auto s = make(StmtKind::Assign, line);
            s->target = std::move(ref);
            s->value = expr();
            endStatement();
            return s;
        }
        if (mustAssign)
            fail(se::ExpectedEquals);
        if (ref->kind == ExprKind::Me)
            fail(se::ExpectedStatement);
        auto s = make(StmtKind::Call, line);
        if (atStatementEnd()) {
            // name(x) as a statement: the parentheses belong to the argument (passed by value);
            // two or more arguments in parentheses are refused.
            if (ref->parens) {
                if (ref->args.size() > 1)
                    fail(se::ParensOnSubCall);
                // `f(x)` thus ends up as f with one argument marked grouped, and `f()` as f with
                // none.
                ref->parens = false;
                if (!ref->args.empty() && ref->args[0])
                    ref->args[0]->grouped = true;
            }
            s->target = std::move(ref);
            endStatement();
            return s;
        }
        // Arguments without parentheses. When the reference ended in an argument list, that
        // list was the start of the first argument: parse again from its "(".
        if (ref->parens) {
            // For `f (1) + 2, 3` the first reading took `(1)` as the argument list and stopped at
            // `+`. The second reading yields just f, and argumentsUntilEnd() then reads `(1) + 2`
            // and `3`.
            p_ = start;
            ref = reference(true);
        }
        ref->args = argumentsUntilEnd();
        ref->parens = false;
        s->target = std::move(ref);
        endStatement();
        return s;
    }

    // An omitted argument is stored as null so that the later ones keep their positions: `f 1,,3`
    // gives 1, null, 3. Code that walks an argument list must expect null entries.
    std::vector<std::unique_ptr<Expr>> argumentsUntilEnd()
    {
        std::vector<std::unique_ptr<Expr>> args;
        for (;;) {
            if (isOp(u","))
                args.push_back(nullptr);
            else
                args.push_back(expr());
            if (!acceptOp(u","))
                break;
            // A comma has to be followed by something, so `f 1,` is refused instead of gaining an
            // empty last argument.
            if (atStatementEnd())
                fail(se::ExpectedExpression);
        }
        return args;
    }

    // The cursor must already be past Dim, ReDim or the access word, on the first name.
    std::unique_ptr<Stmt> dimList(StmtKind kind)
    {
        auto s = make(kind, cur().line);
        for (;;) {
            DimItem d;
            d.target = nameExpr();
            // ReDim in a procedure resizes the array its name finds (a local, else a global) and
            // makes a local only where there is none: its name is bound as an assigned one.
            if (kind != StmtKind::ReDim || !procLocals_)
                declareLocal(d.target->lower);
            if (acceptOp(u"(")) {
                d.isArray = true;
                if (!acceptOp(u")")) {
                    do
                        d.bounds.push_back(expr());
                    while (acceptOp(u","));
                    // Reached after at least one bound; `a()` has been dealt with above and leaves
                    // the bounds empty.
                    expectOp(u")", se::ExpectedRParen);
                }
            }
            s->dims.push_back(std::move(d));
            if (!acceptOp(u","))
                break;
        }
        return s;
    }

    std::unique_ptr<Stmt> constStatement()
    {
        // Unlike dimList(), this steps over its keyword itself, so the cursor must still be on
        // Const when it is called.
        auto s = make(StmtKind::Const, cur().line);
        next();   // Const
        for (;;) {
            DimItem d;
            d.target = nameExpr();
            declareLocal(d.target->lower);
            expectOp(u"=", se::ExpectedEquals);
            // The value is kept as the single entry of `bounds`: `Const A = 1, B = 2` becomes two
            // items with one expression each. For a Const that list holds no array size.
            d.bounds.push_back(expr());
            s->dims.push_back(std::move(d));
            if (!acceptOp(u","))
                break;
        }
        endStatement();
        return s;
    }

    // conditions[i] belongs to blocks[i], and one block more than there are conditions means an
    // Else. If, ElseIf, Else gives two conditions and three blocks. Both forms fill the lists in
    // this way.
    std::unique_ptr<Stmt> ifStatement(Context& ctx, int line)
    {
        next();   // If
        auto s = make(StmtKind::If, line);
        s->conditions.push_back(expr());
        expectWord(u"then", se::ExpectedThen);
        // What follows Then picks the form: the end of a line starts the block form, anything else
        // the single-line one.
        if (cur().kind != Tok::Newline && cur().kind != Tok::End) {
            // Single-line form: statements separated by ':' up to the line's end, Else likewise.
            ++singleLineIf_;
            // singleLineIf_ is a count because such Ifs nest. In `If a Then If b Then c Else d`
            // the inner one sees Else first, so d belongs to `If b`.
            s->blocks.push_back(inlineStatements(ctx));
            if (acceptWord(u"else"))
                s->blocks.push_back(inlineStatements(ctx));
            --singleLineIf_;
            // Only the outermost If consumes the end of the line. An inner one leaves it, or an
            // Else, for the If around it.
            if (singleLineIf_ == 0 && cur().kind == Tok::Newline)
                next();
            else if (cur().kind != Tok::Newline && cur().kind != Tok::End && !isWord(u"else"))
                fail(se::ExpectedEndOfStatement);
            return s;
        }
        next();
        for (;;) {
            s->blocks.push_back(block(ctx, {u"elseif", u"else", u"end"}));
            if (acceptWord(u"elseif")) {
                s->conditions.push_back(expr());
                expectWord(u"then", se::ExpectedThen);
                endStatement();
                continue;
            }
            if (acceptWord(u"else")) {
                endStatement();
                // ElseIf and Else are stop words here too, so one that follows Else is reported as
                // a missing End and not as a bad statement.
                s->blocks.push_back(block(ctx, {u"end", u"elseif", u"else"}));
                if (!isWord(u"end"))
                    fail(se::ExpectedEnd);
            }
            if (!isWord(u"end"))
                fail(se::ExpectedEnd);
            next();
            expectWord(u"if", se::ExpectedIf);
            endStatement();
            return s;
        }
    }

    // Reads `x = 1 : y = 2` as two statements. It depends on singleLineIf_ being above zero, since
    // endStatement() would otherwise swallow the ':' it looks for.
    Block inlineStatements(Context& ctx)
    {
        Block b;
        for (;;) {
            b.push_back(statement(ctx));
            // statement() leaves a ':' or the line end in place while inside a single-line If.
            if (cur().kind == Tok::Newline && cur().text == u":") {
                next();
                // A trailing ':' before Else or the end of the line closes the list without adding
                // an empty statement.
                if (cur().kind == Tok::Newline || cur().kind == Tok::End || isWord(u"else"))
                    break;
                continue;
            }
            break;
        }
        return b;
    }

    std::unique_ptr<Stmt> selectStatement(Context& ctx, int line)
    {
        next();   // Select
        expectWord(u"case", se::ExpectedCase);
        auto s = make(StmtKind::Select, line);
        s->value = expr();
        endStatement();
        // Blank lines may stand between the header and the first Case, where no block() is running
        // to skip them.
        skipNewlines();
        bool hadElse = false;
        while (isWord(u"case")) {
            // Case Else must come last; any Case behind it is an error.
            if (hadElse)
                fail(se::ExpectedEnd);
            next();
            CaseClause c;
            if (acceptWord(u"else")) {
                // A Case Else clause is stored with an empty `values` list. Other clauses have at
                // least one value.
                hadElse = true;
            } else {
                do
                    c.values.push_back(expr());
                while (acceptOp(u","));
            }
            endStatement();
            c.body = block(ctx, {u"case", u"end"});
            s->cases.push_back(std::move(c));
        }
        // block() stops at Case, End or the end of the script. Any other token here means a
        // statement stood before the first Case, hence ExpectedCase.
        if (!isWord(u"end"))
            fail(cur().kind == Tok::End ? se::ExpectedEnd : se::ExpectedCase);
        next();
        expectWord(u"select", se::ExpectedSelect);
        endStatement();
        return s;
    }

    std::unique_ptr<Stmt> forStatement(Context& ctx, int line)
    {
        next();   // For
        std::unique_ptr<Stmt> s;
        if (acceptWord(u"each")) {
            s = make(StmtKind::ForEach, line);
            s->target = nameExpr();
            expectWord(u"in", se::ExpectedIn);
            s->value = expr();
        } else {
            s = make(StmtKind::For, line);
            // nameExpr() would reject the same tokens, but with ExpectedIdentifier; testing first
            // gives the For statement its own error number.
            if (cur().kind != Tok::Ident || reserved(cur().lower))
                fail(se::InvalidForVariable);
            s->target = nameExpr();
            expectOp(u"=", se::ExpectedEquals);
            // expr() stops by itself at To and Step, as neither is an operator. `step` stays null
            // when the script gives none.
            s->from = expr();
            expectWord(u"to", se::ExpectedTo);
            s->to = expr();
            if (acceptWord(u"step"))
                s->step = expr();
        }
        endStatement();
        // Raised around the body alone, so the header and anything after Next do not count as
        // inside the loop.
        ++ctx.forDepth;
        s->body = block(ctx, {u"next"});
        --ctx.forDepth;
        expectWord(u"next", se::ExpectedNext);
        // The name after Next is optional. It is skipped and not compared with the loop variable.
        if (cur().kind == Tok::Ident && !reserved(cur().lower))
            next();   // Next i
        endStatement();
        return s;
    }

    // The condition may stand after Do or after Loop. A null `value` means there is none, `until`
    // tells Until from While, and `testFirst` is cleared when the condition stands at the end.
    std::unique_ptr<Stmt> doStatement(Context& ctx, int line)
    {
        next();   // Do
        auto s = make(StmtKind::Do, line);
        if (isWord(u"while") || isWord(u"until")) {
            s->until = isWord(u"until");
            next();
            s->value = expr();
        }
        endStatement();
        ++ctx.doDepth;
        s->body = block(ctx, {u"loop"});
        --ctx.doDepth;
        expectWord(u"loop", se::ExpectedLoop);
        if (isWord(u"while") || isWord(u"until")) {
            // `Do While a ... Loop Until b` has two conditions and is refused.
            if (s->value)
                fail(se::ExpectedEndOfStatement);
            s->until = isWord(u"until");
            next();
            s->testFirst = false;
            s->value = expr();
        } else if (!atStatementEnd()) {
            fail(se::ExpectedWhileUntil);
        }
        endStatement();
        return s;
    }

    std::unique_ptr<Stmt> exitStatement(Context& ctx, int line)
    {
        next();   // Exit
        auto s = make(StmtKind::Exit, line);
        // The fallback to Sub just gives `k` a value; every test below that uses it also checks
        // ctx.proc.
        const ProcKind k = ctx.proc ? ctx.proc->kind : ProcKind::Sub;
        if (acceptWord(u"do")) {
            // The count covers all enclosing Do loops, not just the innermost loop, so `Exit Do`
            // inside a For that is inside a Do is accepted.
            if (ctx.doDepth == 0)
                fail(se::InvalidExit);
            s->exit = ExitKind::Do;
        } else if (acceptWord(u"for")) {
            if (ctx.forDepth == 0)
                fail(se::InvalidExit);
            s->exit = ExitKind::For;
        } else if (acceptWord(u"function")) {
            if (!ctx.proc || k != ProcKind::Function)
                fail(se::InvalidExit);
            s->exit = ExitKind::Function;
        } else if (acceptWord(u"sub")) {
            if (!ctx.proc || k != ProcKind::Sub)
                fail(se::InvalidExit);
            s->exit = ExitKind::Sub;
        } else if (acceptWord(u"property")) {
            if (!ctx.proc || (k != ProcKind::PropertyGet && k != ProcKind::PropertyLet && k != ProcKind::PropertySet))
                fail(se::InvalidExit);
            s->exit = ExitKind::Property;
        } else {
            fail(se::InvalidExit);
        }
        endStatement();
        return s;
    }

    // ---- expressions

    std::unique_ptr<Expr> newExpr(ExprKind k)
    {
        // The node takes the line of the current token, so call this before moving past the token
        // it stands for.
        kept_ += kExprBytes;
        auto e = std::make_unique<Expr>();
        e->kind = k;
        e->line = cur().line;
        return e;
    }

    std::unique_ptr<Expr> nameExpr()
    {
        auto e = newExpr(ExprKind::Name);
        e->name = identifier(&e->lower);
        return e;
    }

    std::unique_ptr<Expr> binary(Op op, std::unique_ptr<Expr> l, std::unique_ptr<Expr> r)
    {
        // Built without newExpr() because the cursor is already behind the right operand; the line
        // comes from the left one. Line and heights are read before the operands are moved away.
        kept_ += kExprBytes;
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Binary;
        e->op = op;
        e->line = l->line;
        e->height = std::max(l->height, r->height) + 1;
        e->lhs = std::move(l);
        e->rhs = std::move(r);
        checkHeight(*e);
        return e;
    }

    std::unique_ptr<Expr> unary(Op op, std::unique_ptr<Expr> operand, int line)
    {
        kept_ += kExprBytes;
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Unary;
        e->op = op;
        e->line = line;
        e->height = operand->height + 1;
        e->lhs = std::move(operand);
        checkHeight(*e);
        return e;
    }

    // A chain such as `1+1+1` is built in a loop and costs no nesting level, yet each operator
    // makes the tree one level higher. Code that recurses over the tree, like bindExpr(), goes
    // that deep, so the height has its own limit.
    void checkHeight(const Expr& e) const
    {
        if (e.height > kMaxHeight)
            fail(se::OutOfStack);
    }

    // Every full expression takes a nesting level, including one in parentheses or in an argument
    // list, so deep bracketing is stopped by Nest.
    std::unique_ptr<Expr> expr()
    {
        Nest nest(*this);
        return impExpr();
    }

    // This and the levels below share one pattern: read an operand from the next tighter level,
    // then loop while the operator repeats. The loop groups to the left: `a Imp b Imp c` is `(a
    // Imp b) Imp c`.
    std::unique_ptr<Expr> impExpr()
    {
        auto l = eqvExpr();
        while (acceptWord(u"imp"))
            l = binary(Op::Imp, std::move(l), eqvExpr());
        return l;
    }
    std::unique_ptr<Expr> eqvExpr()
    {
        auto l = xorExpr();
        while (acceptWord(u"eqv"))
            l = binary(Op::Eqv, std::move(l), xorExpr());
        return l;
    }
    std::unique_ptr<Expr> xorExpr()
    {
        auto l = orExpr();
        while (acceptWord(u"xor"))
            l = binary(Op::Xor, std::move(l), orExpr());
        return l;
    }
    std::unique_ptr<Expr> orExpr()
    {
        auto l = andExpr();
        while (acceptWord(u"or"))
            l = binary(Op::Or, std::move(l), andExpr());
        return l;
    }
    std::unique_ptr<Expr> andExpr()
    {
        auto l = notExpr();
        while (acceptWord(u"and"))
            l = binary(Op::And, std::move(l), notExpr());
        return l;
    }
    std::unique_ptr<Expr> notExpr()
    {
        // Not is looser than comparison, so `Not a = b` negates the result of `a = b`.
        if (isWord(u"not")) {
            const int line = cur().line;
            next();
            // notExpr() calls itself without passing through expr(), so a long `Not Not Not ...`
            // needs its own guard.
            Nest nest(*this);
            return unary(Op::Not, notExpr(), line);
        }
        return compareExpr();
    }
    // All comparisons and Is share one level and group to the left: `a < b = c` compares the
    // result of `a < b` with c.
    std::unique_ptr<Expr> compareExpr()
    {
        auto l = concatExpr();
        for (;;) {
            Op op;
            if (isOp(u"="))
                op = Op::Eq;
            else if (isOp(u"<>"))
                op = Op::Ne;
            else if (isOp(u"<"))
                op = Op::Lt;
            else if (isOp(u"<="))
                op = Op::Le;
            else if (isOp(u">"))
                op = Op::Gt;
            else if (isOp(u">="))
                op = Op::Ge;
            else if (isWord(u"is"))
                op = Op::Is;
            else
                return l;
            next();
            l = binary(op, std::move(l), concatExpr());
        }
    }
    // Looser than + and -: `"a" & 1 + 2` joins "a" with the sum 3.
    std::unique_ptr<Expr> concatExpr()
    {
        auto l = addExpr();
        while (acceptOp(u"&"))
            l = binary(Op::Concat, std::move(l), addExpr());
        return l;
    }
    // Grouping to the left matters for subtraction: `10 - 4 - 3` is 3, not 9.
    std::unique_ptr<Expr> addExpr()
    {
        auto l = modExpr();
        for (;;) {
            if (acceptOp(u"+"))
                l = binary(Op::Add, std::move(l), modExpr());
            else if (acceptOp(u"-"))
                l = binary(Op::Sub, std::move(l), modExpr());
            else
                return l;
        }
    }
    // Looser than \, * and /: `10 Mod 2 * 3` is 10 Mod 6, which is 4.
    std::unique_ptr<Expr> modExpr()
    {
        auto l = intDivExpr();
        while (acceptWord(u"mod"))
            l = binary(Op::Mod, std::move(l), intDivExpr());
        return l;
    }
    std::unique_ptr<Expr> intDivExpr()
    {
        auto l = mulExpr();
        while (acceptOp(u"\\"))
            l = binary(Op::IntDiv, std::move(l), mulExpr());
        return l;
    }
    // Both operators share a level, so `8 / 4 * 2` is 4, not 1.
    std::unique_ptr<Expr> mulExpr()
    {
        auto l = negExpr();
        for (;;) {
            if (acceptOp(u"*"))
                l = binary(Op::Mul, std::move(l), negExpr());
            else if (acceptOp(u"/"))
                l = binary(Op::Div, std::move(l), negExpr());
            else
                return l;
        }
    }
    // Negation binds more loosely than ^: -2^2 is -4.
    std::unique_ptr<Expr> negExpr()
    {
        // Signs may repeat, with one nesting level for each. For `-2^2` the operand is read by
        // powExpr() as 2^2, and the minus is applied to that.
        if (isOp(u"-") || isOp(u"+")) {
            const bool minus = isOp(u"-");
            const int line = cur().line;
            next();
            Nest nest(*this);
            auto operand = negExpr();
            // A plus sign leaves no node behind; the operand is returned as it is.
            return minus ? unary(Op::Neg, std::move(operand), line) : std::move(operand);
        }
        return powExpr();
    }
    // Groups to the left as well: `2 ^ 3 ^ 2` is 8 ^ 2, which is 64.
    std::unique_ptr<Expr> powExpr()
    {
        auto l = primary();
        while (acceptOp(u"^"))
            l = binary(Op::Pow, std::move(l), powOperand());
        return l;
    }
    // The right side of ^ may carry its own sign: 2 ^ -1.
    std::unique_ptr<Expr> powOperand()
    {
        // The sign covers a single operand, not a following power: `2 ^ -1 ^ 2` is (2 ^ -1) ^ 2,
        // which is 0.25.
        if (isOp(u"-") || isOp(u"+")) {
            const bool minus = isOp(u"-");
            const int line = cur().line;
            next();
            Nest nest(*this);
            auto operand = powOperand();
            return minus ? unary(Op::Neg, std::move(operand), line) : std::move(operand);
        }
        return primary();
    }

    // The caller has built the value from the current token; the node is made before next() so
    // that it gets that token's line.
    std::unique_ptr<Expr> literal(Value v)
    {
        auto e = newExpr(ExprKind::Literal);
        e->value = std::move(v);
        next();
        return e;
    }

    std::unique_ptr<Expr> primary()
    {
        const Lexeme& t = cur();
        switch (t.kind) {
        case Tok::Integer:
            // Picks the type by range and suffix: 32767 becomes a 16-bit integer, 32768 a long,
            // and `5&` a long because of its suffix although it would fit.
            if (t.ival >= INT16_MIN && t.ival <= INT16_MAX && t.text.back() != u'&')
                return literal(Value::integer(static_cast<int16_t>(t.ival)));
            return literal(Value::longInt(static_cast<int32_t>(t.ival)));
        case Tok::Float:
            return literal(Value::dbl(t.num));
        case Tok::String:
            return literal(Value::string(t.text));
        case Tok::Date:
            return literal(Value::date(t.num));
        case Tok::Op:
            if (t.lower == u"(") {
                next();
                auto e = expr();
                expectOp(u")", se::ExpectedRParen);
                // The mark outlives the parentheses, which have no node of their own.
                // assignOrCall() sets the same mark on the argument of `f(x)`.
                e->grouped = true;
                return e;
            }
            if (t.lower == u".")
                return reference();
            fail(se::ExpectedExpression);
        case Tok::Ident:
            if (t.lower == u"true")
                return literal(Value::boolean(true));
            if (t.lower == u"false")
                return literal(Value::boolean(false));
            if (t.lower == u"empty")
                return literal(Value::empty());
            if (t.lower == u"null")
                return literal(Value::null());
            if (t.lower == u"nothing")
                return literal(Value::nothing());
            if (t.lower == u"new") {
                // Made before next() to record the line of New itself. A class name follows, with
                // no argument list.
                auto e = newExpr(ExprKind::New);
                next();
                e->name = identifier(&e->lower);
                return e;
            }
            if (t.lower == u"me" || !reserved(t.lower))
                return reference();
            fail(se::ExpectedExpression);
        default:
            fail(se::ExpectedExpression);
        }
    }

    // name, name(args), a.b.c(args), .b inside With, Me.x. With `untilFirstParen`, the first
    // argument list is not taken (a call statement's arguments without parentheses follow).
    std::unique_ptr<Expr> reference(bool untilFirstParen = false)
    {
        std::unique_ptr<Expr> e;
        // The Member made here has a null `object`, which sets a With member apart from `a.b`.
        if (isOp(u".")) {
            e = newExpr(ExprKind::Member);
            next();
            if (cur().kind != Tok::Ident)
                fail(se::ExpectedIdentifier);
            // The name after a dot is not passed to reserved(), so members may be called `.end` or
            // `.next`.
            e->name = cur().text;
            e->lower = cur().lower;
            next();
        } else if (isWord(u"me")) {
            e = newExpr(ExprKind::Me);
            next();
        } else {
            e = nameExpr();
        }
        // Each pass wraps what has been read so far in one more access or gives it arguments. In
        // `a.b(1).c` the outermost node is c, holding b with its argument, which holds a.
        for (;;) {
            if (isOp(u"(")) {
                if (untilFirstParen)
                    return e;
                if (e->parens || e->kind == ExprKind::Me) {
                    // f(1)(2): index the result; expressed as a default-member access
                    auto outer = newExpr(ExprKind::Member);
                    // The new node has an object but no name. `Me(1)` takes this path too, as a Me
                    // node is not given arguments itself.
                    outer->height = e->height + 1;
                    checkHeight(*outer);
                    outer->object = std::move(e);
                    e = std::move(outer);
                }
                next();
                // Tells `f()` from `f`, whose argument lists are both empty. bindExpr() needs the
                // difference to recognise a function calling itself.
                e->parens = true;
                if (!acceptOp(u")")) {
                    for (;;) {
                        if (isOp(u","))
                            e->args.push_back(nullptr);
                        else
                            e->args.push_back(expr());
                        if (e->args.back()) {
                            // An argument counts toward the height as a child does. Omitted ones
                            // are null and have none.
                            e->height = std::max(e->height, e->args.back()->height + 1);
                            checkHeight(*e);
                        }
                        if (acceptOp(u")"))
                            break;
                        expectOp(u",", se::ExpectedRParen);
                        // `f(1,)` is refused, while `f(,1)` is accepted with a null first
                        // argument.
                        if (isOp(u")"))
                            fail(se::ExpectedExpression);
                    }
                }
                continue;
            }
            // The space matters: `f.x` is a member of f, but `f .x` calls f with a With member as
            // its argument, so the reference has to end here.
            if (isOp(u".") && !cur().spaceBefore) {
                next();
                if (cur().kind != Tok::Ident)
                    fail(se::ExpectedIdentifier);
                auto m = newExpr(ExprKind::Member);
                m->height = e->height + 1;
                checkHeight(*m);
                m->object = std::move(e);
                m->name = cur().text;
                m->lower = cur().lower;
                keepName(m->name);
                next();
                e = std::move(m);
                continue;
            }
            return e;
        }
    }

    // A name's characters when they do not fit in the string itself, twice (as written and in
    // lower case).
    void keepName(const std::u16string& name)
    {
        // A name of 7 characters adds nothing; one of 8 adds two blocks of 9 characters, the ninth
        // being the terminator.
        if (name.size() > 7)
            kept_ += 2 * heapBlock((name.size() + 1) * sizeof(char16_t));
    }

    std::vector<Lexeme> t_;
    // Moves forward, except where assignOrCall() goes back to read a call's arguments again.
    std::size_t p_ = 0;
    std::size_t kept_ = 0;   // the bytes of the tree built so far (charged with the program)
    int depth_ = 0;
    const char* stackFloor_ = stackFloor();   // code parsed by Execute may start deep already
    // Number of single-line Ifs now open; above zero, Else ends a statement and line ends are left
    // in place.
    int singleLineIf_ = 0;
    Program* prog_ = nullptr;
    // Not owned. Points into the procedure whose body is being read and is null the rest of the
    // time.
    std::vector<std::u16string>* procLocals_ = nullptr;
};

// Locals [0, declared) are the procedure's own; the rest are names it assigns without declaring
// them: those get a slot but are bound only at run time (a global of that name wins).
void bindExpr(Expr* e, const Procedure& proc, std::size_t declared)
{
    // Absent children and omitted arguments are null, so the recursion needs no tests at its call
    // sites.
    if (!e)
        return;
    // A function's own name with arguments calls it again; alone it is the result.
    const bool callsItself = e->lower == proc.lower && (e->parens || !e->args.empty());
    // Inside Function F, `F = 1` and a bare `F` get the result's slot, while `F(2)` is left
    // without one so that it can be a call.
    if (e->kind == ExprKind::Name && !callsItself) {
        const auto it = std::find(proc.locals.begin(), proc.locals.end(), e->lower);
        if (it != proc.locals.end()) {
            e->slot = static_cast<int>(it - proc.locals.begin());
            // Names past `declared` keep their slot but not the Local mark.
            if (static_cast<std::size_t>(e->slot) < declared)
                e->binding = Binding::Local;
        }
    }
    bindExpr(e->object.get(), proc, declared);
    bindExpr(e->lhs.get(), proc, declared);
    bindExpr(e->rhs.get(), proc, declared);
    for (auto& a : e->args)
        bindExpr(a.get(), proc, declared);
}

// Visits a statement before those nested in it, and siblings in order. A kind uses just some of
// the three containers; the others are empty and cost one pass over nothing.
template <class Fn>
void forEachStatement(Block& b, const Fn& fn)
{
    for (auto& s : b) {
        fn(*s);
        for (Block& sub : s->blocks)
            forEachStatement(sub, fn);
        for (CaseClause& c : s->cases)
            forEachStatement(c.body, fn);
        forEachStatement(s->body, fn);
    }
}

std::vector<Lexeme> lex(std::u16string_view text)
{
    // Turns the lexer's exception into the parser's, so both kinds of error reach the caller as
    // one type with number, line and column.
    try {
        return lexScript(text);
    } catch (const LexError& e) {
        throw SyntaxError{e.number, e.line, e.col};
    }
}

} // namespace

// Run once per procedure. On a second run the names added by the first would count as declared and
// be bound as Local.
void bindLocals(Procedure& proc)
{
    // Must be read before the first pass appends to the list. With locals a, F, b it is 3; an
    // assigned but undeclared c gets slot 3 and is therefore not Local.
    const std::size_t declared = proc.locals.size();
    const auto assigned = [&](const Expr* target) {
        // `a(1) = 2` counts as well, since its target is still a Name; `a.b = 1` does not, as a
        // Member names no variable itself.
        if (target && target->kind == ExprKind::Name &&
            std::find(proc.locals.begin(), proc.locals.end(), target->lower) == proc.locals.end())
            proc.locals.push_back(target->lower);
    };
    forEachStatement(proc.body, [&](Stmt& s) {
        const bool assigns = s.kind == StmtKind::Assign || s.kind == StmtKind::Set || s.kind == StmtKind::For ||
                             s.kind == StmtKind::ForEach;
        if (assigns)
            assigned(s.target.get());
        // dimList() leaves these names undeclared inside a procedure; this is where they get their
        // slot.
        if (s.kind == StmtKind::ReDim)
            for (const DimItem& d : s.dims)
                assigned(d.target.get());
    });
    // A separate pass, because a name may be read above its first assignment: in `x = y` followed
    // by `y = 1`, the first statement already needs the slot of y.
    forEachStatement(proc.body, [&](Stmt& s) {
        for (Expr* e : {s.target.get(), s.value.get(), s.from.get(), s.to.get(), s.step.get()})
            bindExpr(e, proc, declared);
        // This also covers the value of a Const and the targets of Erase, which live in the same
        // list.
        for (DimItem& d : s.dims) {
            bindExpr(d.target.get(), proc, declared);
            for (auto& x : d.bounds)
                bindExpr(x.get(), proc, declared);
        }
        for (auto& c : s.conditions)
            bindExpr(c.get(), proc, declared);
        for (CaseClause& c : s.cases)
            for (auto& v : c.values)
                bindExpr(v.get(), proc, declared);
    });
}

// The parser is a temporary, but the returned tree owns its nodes and outlives it. Lexing finishes
// before parsing starts, so a bad token late in the script is reported ahead of an earlier grammar
// error.
std::unique_ptr<Program> parseProgram(std::u16string_view text)
{
    return Parser(lex(text)).program();
}

// Names in the result are left unbound, because slots exist only relative to a procedure.
std::unique_ptr<Expr> parseExpression(std::u16string_view text)
{
    return Parser(lex(text)).expressionOnly();
}

} // namespace vbs
