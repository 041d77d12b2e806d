#include "vbscript/interpreter.h"

#include "vbscript/compiled.h"
#include "vbscript/lexer.h"
#include "vbscript/parser.h"
#include "vbscript/script_objects.h"
#include "vbscript/stack_guard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vbs {

namespace {

std::shared_ptr<std::vector<std::u16string>> splitLines(std::u16string_view text)
{
    auto lines = std::make_shared<std::vector<std::u16string>>();
    std::size_t start = 0;
    for (std::size_t k = 0; k <= text.size(); ++k) {
        if (k == text.size() || text[k] == u'\n' || text[k] == u'\r') {
            lines->emplace_back(text.substr(start, k - start));
            if (k + 1 < text.size() && text[k] == u'\r' && text[k + 1] == u'\n')
                ++k;
            start = k + 1;
        }
    }
    return lines;
}

// What a source line keeps: its string and, past the characters the string holds itself, its
// block of characters.
std::size_t lineBytes(const std::u16string& line)
{
    return sizeof(std::u16string) + (line.size() > 7 ? heapBlock((line.size() + 1) * sizeof(char16_t)) : 0);
}

// What one more name in a table keeps: its node (the name, its entry, the link and the hash), its
// characters past those the name holds itself, and its share of the buckets.
std::size_t nameBytes(const std::u16string& lower, std::size_t entry)
{
    return heapBlock(2 * sizeof(void*) + sizeof(std::u16string) + entry) + lineBytes(lower) - sizeof(std::u16string) +
           2 * sizeof(void*);
}

ScriptError syntaxAsRuntime(const SyntaxError& e)
{
    ScriptError r;
    r.number = e.number;
    r.description = errorDescription(e.number);
    r.source = std::u16string(kSyntaxErrorSource);
    return r;
}

// Objects whose last reference went after their interpreter did (or while it is being
// destroyed): freed without their Class_Terminate. One freed while another is (the next link of
// a long chain of objects) waits for the outermost, which frees them in turn: a chain of any
// length costs no deeper C++ stack than one link.
thread_local std::vector<Instance*>* t_freeing = nullptr;

void freeLater(Instance* object)
{
    if (t_freeing) {
        t_freeing->push_back(object);
        return;
    }
    std::vector<Instance*> pending{object};
    t_freeing = &pending;
    while (!pending.empty()) {
        Instance* next = pending.back();
        pending.pop_back();
        delete next;
    }
    t_freeing = nullptr;
}

} // namespace

Interpreter::Interpreter(Runtime& runtime, std::atomic<bool>& interrupt)
    : runtime_(runtime), err_(std::make_shared<ErrObject>()), interrupt_(interrupt), stackFloor_(stackFloor())
{
}

Interpreter::~Interpreter()
{
    // Objects still alive die without their Class_Terminate: the code it would run is going.
    life_.reset();
    for (Instance* object : pendingReleases_)
        freeLater(object);
    pendingReleases_.clear();
    objects_.clear();
    globals_.clear();
}

void Interpreter::addObject(const std::u16string& name, Value object, const std::vector<std::u16string>& members)
{
    objects_.push_back({name, std::move(object)});
    const NamedObject* o = &objects_.back();
    objectIndex_[lowerName(name)] = o;
    for (const std::u16string& m : members)
        memberIndex_.emplace(lowerName(m), o);
}

void Interpreter::newGlobal(const std::u16string& lower, Value v)
{
    if (globalIndex_.count(lower))
        return;
    names_.add(nameBytes(lower, sizeof(int)) + sizeof(Value));
    globalIndex_.emplace(lower, static_cast<int>(globals_.size()));
    globals_.push_back(std::move(v));
}

int Interpreter::globalSlot(const std::u16string& lower) const
{
    const auto it = globalIndex_.find(lower);
    return it == globalIndex_.end() ? -1 : it->second;
}

void Interpreter::registerProgram(Program& prog, std::u16string_view text)
{
    // Charged first: past the bound nothing of the program is registered.
    const auto lines = splitLines(text);
    std::size_t kept = heapBlock(sizeof(*lines) + 16) + heapBlock(lines->capacity() * sizeof(std::u16string));
    for (const std::u16string& line : *lines)
        kept += lineBytes(line) - sizeof(std::u16string);
    std::size_t names = 0;
    for (const auto& p : prog.procedures)
        if (!procedureIndex_.count(p->lower))
            names += nameBytes(p->lower, sizeof(void*)) + sizeof(void*);
    for (const auto& c : prog.classes)
        if (!classIndex_.count(c->lower))
            names += nameBytes(c->lower, sizeof(void*));
    prog.charge.add(kept);
    names_.add(names);
    prog.source = lines;
    if (!prog.procedures.empty())
        lastCalled_ = nullptr;
    for (auto& p : prog.procedures) {
        p->explicitNames = prog.optionExplicit;
        p->source = prog.source;
        const auto it = procedureIndex_.find(p->lower);
        if (it != procedureIndex_.end()) {
            for (auto& entry : procedureOrder_)
                if (entry == it->second)
                    entry = p.get();
        } else {
            procedureOrder_.push_back(p.get());
        }
        procedureIndex_[p->lower] = p.get();
    }
    for (auto& c : prog.classes) {
        for (auto& m : c->methods) {
            m->explicitNames = prog.optionExplicit;
            m->source = prog.source;
        }
        classIndex_[c->lower] = c.get();
    }
    for (const std::u16string& d : prog.dims)
        newGlobal(d);
}

void Interpreter::addProgram(std::unique_ptr<Program> program, std::u16string_view text)
{
    // Kept before it is registered, which may stop the script part way (memory_meter.h).
    Program& prog = *program;
    programs_.push_back(std::move(program));
    registerProgram(prog, text);
    Frame f;
    f.explicitNames = prog.optionExplicit;
    f.source = prog.source.get();
    stackFloor_ = stackFloor();
    execBlock(prog.body, f);
}

void Interpreter::runGlobal(std::unique_ptr<Program> program, std::u16string_view text)
{
    // Code that defines procedures or classes is kept (before it is registered, as addProgram's).
    const bool keep = !program->procedures.empty() || !program->classes.empty();
    Program& prog = *program;
    if (keep)
        programs_.push_back(std::move(program));
    registerProgram(prog, text);
    Frame f;
    f.explicitNames = prog.optionExplicit;
    f.source = prog.source.get();
    stackFloor_ = stackFloor();
    execBlock(prog.body, f);
}

bool Interpreter::hasProcedure(std::u16string_view name) const
{
    return procedureIndex_.count(lowerName(name)) > 0;
}

Value Interpreter::callByName(std::u16string_view name, std::span<Value> args)
{
    if (lastCalled_ == nullptr || name != lastCalledName_) {
        const auto it = procedureIndex_.find(lowerName(name));
        if (it == procedureIndex_.end())
            raise(err::SubNotDefined);
        lastCalledName_ = name;
        lastCalled_ = it->second;
    }
    stackFloor_ = stackFloor();
    return invoke(*lastCalled_, nullptr, args);
}

Value Interpreter::invoke(const Procedure& proc, Instance* self, std::span<Value> args)
{
    checkInterrupt();
    if (args.size() != proc.params.size())
        raise(err::WrongArgumentCount);
    const Deeper deeper(*this);

    constexpr std::size_t kInline = 8;
    Value inlineLocals[kInline];
    std::vector<Value> heapLocals;
    Value* locals = inlineLocals;
    if (proc.locals.size() > kInline) {
        heapLocals.resize(proc.locals.size());
        locals = heapLocals.data();
    }
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (!proc.params[k].byVal && args[k].isRef())
            locals[k] = args[k];
        else
            locals[k] = args[k].deref().copied();
    }
    Frame f;
    f.proc = &proc;
    f.locals = locals;
    f.self = self;
    f.explicitNames = proc.explicitNames;
    f.source = proc.source.get();
    // Keep the object alive while its method runs, even when the method drops the last reference.
    std::shared_ptr<Instance> keep;
    if (self && life_)
        keep = self->weak_from_this().lock();
    execBlock(proc.body, f);
    // A stop that came while the procedure ran ends its caller too, whatever it would do next.
    checkInterrupt();
    if (proc.resultSlot < 0)
        return {};
    return std::move(locals[proc.resultSlot]);
}

Value Interpreter::newInstance(const ClassDef& cls)
{
    Interpreter* self = this;
    std::shared_ptr<Instance> inst(new Instance(*this, cls), [self, life = life()](Instance* p) {
        if (life.expired())
            freeLater(p);
        else
            self->released(p);
    });
    if (cls.initialize)
        invoke(*cls.initialize, inst.get(), {});
    return Value::object(inst);
}

void Interpreter::released(Instance* object)
{
    pendingReleases_.push_back(object);
}

void Interpreter::runReleases()
{
    // The objects released since this level began: those released by the same change oldest
    // first, and what each one's Class_Terminate and freeing release before the next of them, as
    // the last reference going runs the terminate there and then. A release inside a
    // Class_Terminate runs at that terminate's next statement, a level deeper (nested as deep as
    // calls may be, where a terminate fails as any call does), before the rest of the outer one.
    // The list is taken from its end: what came since the last take is turned first. An object
    // without a Class_Terminate frees its fields on this level, however long a chain they make.
    // As deep as calls may go (a chain whose terminates release the next link before their
    // end nests so), the releases wait for a shallower statement, or the running terminate's
    // end, where a level below runs them, rather than failing as too deep a call does.
    if (depth_ + 1 >= kMaxDepth || (stackFloor_ && stackExhausted(stackFloor_ + kReleaseStack)))
        return;
    const std::size_t base = releaseBase_;
    struct Level {
        std::size_t& base;
        std::size_t outer;
        ~Level() { base = outer; }
    } level{releaseBase_, base};
    while (pendingReleases_.size() > base) {
        std::reverse(pendingReleases_.begin() + static_cast<std::ptrdiff_t>(std::max(inOrder_, base)),
                     pendingReleases_.end());
        std::unique_ptr<Instance> next(pendingReleases_.back());
        pendingReleases_.pop_back();
        inOrder_ = pendingReleases_.size();
        // After a stop, released objects go without their Class_Terminate.
        if (halted_)
            continue;
        // What its last statement and the end of its call released comes next on this level,
        // before the objects it held and its siblings: a chain whose terminates each release the
        // next link at their end costs no deeper C++ stack than one link.
        releaseBase_ = inOrder_;
        terminate(*next);
        releaseBase_ = base;
    }
}

void Interpreter::terminate(Instance& instance)
{
    if (!instance.cls().terminate)
        return;
    // Class_Terminate runs while the last reference goes away: its errors cannot reach anyone.
    // The stop is no error: it ends the script, the rest of the terminates with it.
    try {
        invoke(*instance.cls().terminate, &instance, {});
    } catch (const ScriptError&) {
        clearErrorPlace();
    } catch (const std::bad_alloc&) {
        clearErrorPlace();
    } catch (const std::length_error&) {
        clearErrorPlace();
    }
}

void Interpreter::place(const Stmt& s, const Frame& f)
{
    errorPlaced_ = true;
    errorLine_ = s.line;
    errorText_.clear();
    if (f.source && s.line >= 1 && static_cast<std::size_t>(s.line) <= f.source->size())
        errorText_ = (*f.source)[static_cast<std::size_t>(s.line - 1)];
}

Interpreter::Flow Interpreter::walkBlock(const Block& block, Frame& f)
{
    block.ranOnce = true;
    for (const auto& sp : block) {
        const Stmt& s = *sp;
        // Between statements nothing holds on to a variable or an element, so the
        // Class_Terminates of objects released by the last statement run here.
        try {
            try {
                if (releasesPending())
                    runReleases();
                const Flow flow = s.run ? s.run(*this, s, f) : execFirst(s, f);
                // A stop that came while the statement ran ends the script on its line.
                checkInterrupt();
                if (flow != Flow::Normal)
                    return flow;
            } catch (const std::bad_alloc&) {
                raise(err::OutOfMemory);
            } catch (const std::length_error&) {
                raise(err::OutOfMemory);
            }
        } catch (const ScriptError& e) {
            resumeAfter(s, e, f);
        } catch (const Interrupted&) {
            placeStop(s, f);
            throw;
        }
    }
    return Flow::Normal;
}

void Interpreter::placeStop(const Stmt& s, const Frame& f)
{
    if (!errorPlaced_)
        place(s, f);
}

void Interpreter::resumeAfter(const Stmt& s, const ScriptError& e, Frame& f)
{
    if (!errorPlaced_)
        place(s, f);
    if (!f.resumeNext)
        throw;
    err_->set(e);
    clearErrorPlace();
}

Interpreter::Flow Interpreter::execFirst(const Stmt& s, Frame& f)
{
    const Flow flow = exec(s, f);
    s.run = Compiled::pick(*this, s);
    return flow;
}

// `s = s & a & b ...` with s a String variable and a, b ... literals or variables that hold no
// object or array: their texts are appended to s in place. Read as written, each pass would copy
// the whole of s (a loop building a text took time quadratic in its length). Nothing the right
// operands do can run code or change s, so the result is the one the expression gives.
bool Interpreter::appendInPlace(const Stmt& s, Frame& f)
{
    const Expr* node = s.value.get();
    if (node->kind != ExprKind::Binary || node->op != Op::Concat)
        return false;
    const Expr* parts[8];
    int count = 0;
    for (; node->kind == ExprKind::Binary && node->op == Op::Concat; node = node->lhs.get()) {
        if (count == 8)
            return false;
        parts[count++] = node->rhs.get();
    }
    Value* text = variable(*node, f);
    if (text == nullptr || !text->isString() || variable(*s.target, f) != text)
        return false;
    // The operands from the left (the chain was walked from its right end), each as the text
    // concatenation takes (Null adds nothing), before s changes at all.
    std::u16string_view texts[8];
    std::u16string converted[8];
    size_t length = text->rawString().size();
    for (int i = count - 1; i >= 0; --i) {
        const Expr& e = *parts[i];
        const Value* v = e.kind == ExprKind::Literal ? &e.value : variable(e, f);
        if (v == nullptr || v == text || v->isObject() || v->isArray())
            return false;
        if (v->isString())
            texts[i] = v->rawString();
        else if (!v->isNull())
            texts[i] = converted[i] = v->toString();
        length += texts[i].size();
    }
    // The text is charged already: its growth is asked of the meter as it grows (appendString).
    if (length > kMaxStringLength)
        raise(err::OutOfMemory);
    for (int i = count - 1; i >= 0; --i)
        text->appendString(texts[i]);
    return true;
}

Interpreter::Flow Interpreter::exec(const Stmt& s, Frame& f)
{
    switch (s.kind) {
    case StmtKind::Assign:
        if (!appendInPlace(s, f))
            assign(*s.target, eval(*s.value, f), f, false);
        return Flow::Normal;
    case StmtKind::Set:
        assign(*s.target, eval(*s.value, f), f, true);
        return Flow::Normal;
    case StmtKind::Call:
        execCall(*s.target, f);
        return Flow::Normal;
    case StmtKind::Dim:
        execDim(s, f);
        return Flow::Normal;
    case StmtKind::ReDim:
        execReDim(s, f);
        return Flow::Normal;
    case StmtKind::Const:
        for (const DimItem& d : s.dims)
            assign(*d.target, eval(*d.bounds[0], f), f, false);
        return Flow::Normal;
    case StmtKind::Erase:
        for (const DimItem& d : s.dims) {
            Value* v = slotOf(*d.target, f);
            if (!v || !v->deref().isArray())
                raise(err::TypeMismatch);
            v->deref().rawArray()->erase();
        }
        return Flow::Normal;
    case StmtKind::If:
        for (std::size_t k = 0; k < s.conditions.size(); ++k)
            if (truth(*s.conditions[k], f))
                return execBlock(s.blocks[k], f);
        if (s.blocks.size() > s.conditions.size())
            return execBlock(s.blocks.back(), f);
        return Flow::Normal;
    case StmtKind::Select: {
        const Value v = eval(*s.value, f);
        for (const CaseClause& c : s.cases) {
            bool match = c.values.empty();
            for (std::size_t k = 0; !match && k < c.values.size(); ++k) {
                Value tmp;
                const Value r = cmp(CmpOp::Eq, v, evalRef(*c.values[k], f, tmp));
                match = !r.isNull() && r.toBool();
            }
            if (match)
                return execBlock(c.body, f);
        }
        return Flow::Normal;
    }
    case StmtKind::For:
        return execFor(s, f);
    case StmtKind::ForEach:
        return execForEach(s, f);
    case StmtKind::Do:
        return execDo(s, f);
    case StmtKind::While:
        for (;;) {
            checkInterrupt();
            if (!truth(*s.value, f))
                return Flow::Normal;
            const Flow flow = execBlock(s.body, f);
            if (flow != Flow::Normal)
                return flow;
        }
    case StmtKind::Exit:
        switch (s.exit) {
        case ExitKind::Do:
            return Flow::ExitDo;
        case ExitKind::For:
            return Flow::ExitFor;
        default:
            return Flow::ExitProc;
        }
    case StmtKind::OnErrorResumeNext:
        f.resumeNext = true;
        err_->clear();
        return Flow::Normal;
    case StmtKind::OnErrorGoto0:
        f.resumeNext = false;
        err_->clear();
        return Flow::Normal;
    case StmtKind::With: {
        Value o = eval(*s.value, f);
        if (!o.isObject())
            raise(err::ObjectRequired);
        f.with.push_back(std::move(o));
        struct Pop {
            std::vector<Value>& w;
            ~Pop() { w.pop_back(); }
        } pop{f.with};
        return execBlock(s.body, f);
    }
    case StmtKind::Randomize: {
        // The seed's middle bytes come from the number (the timer when none is given), as the
        // generator keeps only 24 bits.
        const double n = s.value ? eval(*s.value, f).toDouble() : std::fmod(runtime_.now() * 86400.0, 86400.0);
        uint64_t bits = 0;
        std::memcpy(&bits, &n, sizeof bits);
        const uint32_t folded = static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits);
        runtime_.rndSeed = (runtime_.rndSeed & 0xFF0000FFu) | (((folded ^ (folded >> 16)) & 0xFFFFu) << 8);
        return Flow::Normal;
    }
    case StmtKind::Execute:
        execExecute(s, f, false);
        return Flow::Normal;
    case StmtKind::ExecuteGlobal:
        execExecute(s, f, true);
        return Flow::Normal;
    case StmtKind::Stop:
        return Flow::Normal;
    }
    return Flow::Normal;
}

void Interpreter::execCall(const Expr& target, Frame& f)
{
    if (target.kind == ExprKind::Name && target.binding == Binding::Unresolved)
        resolve(target, f, false, true);
    // A variable holding an object, named alone as a statement (`f`, `f()`, `Call f()`): its
    // default member is called, so a GetRef reference runs as a procedure does.
    if (target.kind == ExprKind::Name && target.args.empty() && isVariable(target.binding)) {
        const Value& v = slotOf(target, f)->deref();
        if (v.isObject()) {
            const std::shared_ptr<Object> o = v.toObject();
            if (!o->call(u"", {}, nullptr))
                raise(err::NoSuchMember);
            return;
        }
    }
    eval(target, f);
}

void Interpreter::execDim(const Stmt& s, Frame& f)
{
    for (const DimItem& d : s.dims) {
        Value* v = slotOf(*d.target, f);
        if (!v)
            raise(err::IllegalAssignment);
        if (!d.isArray)
            continue;
        if (d.bounds.empty()) {
            if (!v->deref().isArray())
                v->deref() = Value::array(std::make_shared<Array>());
            continue;
        }
        std::vector<int32_t> bounds;
        for (const auto& b : d.bounds)
            bounds.push_back(eval(*b, f).toInt32());
        v->deref() = Value::array(std::make_shared<Array>(std::move(bounds), true));
    }
}

void Interpreter::execReDim(const Stmt& s, Frame& f)
{
    for (const DimItem& d : s.dims) {
        std::vector<int32_t> bounds;
        for (const auto& b : d.bounds)
            bounds.push_back(eval(*b, f).toInt32());
        Value* v = slotOf(*d.target, f);
        if (!v)
            raise(err::IllegalAssignment);
        Value& var = v->deref();
        if (var.isArray())
            var.rawArray()->redim(std::move(bounds), s.preserve);
        else
            var = Value::array(std::make_shared<Array>(std::move(bounds), false));
    }
}

Interpreter::Flow Interpreter::execFor(const Stmt& s, Frame& f)
{
    const Value from = eval(*s.from, f).toNumber();
    const Value to = eval(*s.to, f).toNumber();
    const Value step = s.step ? eval(*s.step, f).toNumber() : Value::integer(1);
    if (from.isNull() || to.isNull() || step.isNull())
        raise(err::InvalidNull);
    const bool down = compare(step, Value::integer(0)) < 0;
    assign(*s.target, from, f, false);
    for (;;) {
        checkInterrupt();
        Value* counter = slotOf(*s.target, f);
        if (!counter)
            raise(err::IllegalAssignment);
        const int order = compare(counter->deref(), to);
        if (down ? order < 0 : order > 0)
            return Flow::Normal;
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
        counter = slotOf(*s.target, f);
        counter->deref() = add(counter->deref(), step);
    }
}

Interpreter::Flow Interpreter::execForEach(const Stmt& s, Frame& f)
{
    const Value coll = eval(*s.value, f);
    // The loop walks a copy of the elements, which the script holds while it runs (loops over a
    // large array nested in each other, or in a recursion, hold one each).
    std::vector<Value> items;
    Charge held;
    if (coll.isArray()) {
        held.add(heapBlock(coll.rawArray()->elements().size() * sizeof(Value)));
        items = coll.rawArray()->elements();
    } else if (coll.isObject()) {
        items = coll.toObject()->items();
        held.add(heapBlock(items.capacity() * sizeof(Value)));
    } else {
        raise(err::NotACollection);
    }
    for (Value& item : items) {
        checkInterrupt();
        Value* var = slotOf(*s.target, f);
        if (!var)
            raise(err::IllegalAssignment);
        var->deref() = std::move(item);
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execDo(const Stmt& s, Frame& f)
{
    const auto done = [&] {
        const bool c = truth(*s.value, f);
        return s.until ? c : !c;
    };
    for (;;) {
        checkInterrupt();
        if (s.value && s.testFirst && done())
            return Flow::Normal;
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitDo)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
        if (s.value && !s.testFirst && done())
            return Flow::Normal;
    }
}

void Interpreter::execExecute(const Stmt& s, Frame& f, bool global)
{
    // An error that leaves the executed code is the Execute statement's: it is placed on that
    // statement's line of the script, not on the line of the executed text it came from.
    try {
        executeText(s, f, global);
    } catch (const ScriptError&) {
        clearErrorPlace();
        throw;
    } catch (const Interrupted&) {
        clearErrorPlace();
        throw;
    }
}

void Interpreter::executeText(const Stmt& s, Frame& f, bool global)
{
    const std::u16string text = eval(*s.value, f).toString();
    if (text.size() > kMaxCodeLength)
        raise(err::OutOfMemory);
    // Code that executes itself nests as deep as a recursive call does.
    const Deeper deeper(*this);
    std::unique_ptr<Program> prog;
    try {
        prog = parseProgram(text);
    } catch (const SyntaxError& e) {
        throw syntaxAsRuntime(e);
    }
    if (global || !f.proc) {
        runGlobal(std::move(prog), text);
        return;
    }
    // Execute inside a procedure: its statements see the procedure's locals.
    const bool keep = !prog->procedures.empty() || !prog->classes.empty();
    Program& p = *prog;
    if (keep)
        programs_.push_back(std::move(prog));
    registerProgram(p, text);
    const auto* source = f.source;
    f.source = p.source.get();
    struct Restore {
        Frame& f;
        const std::vector<std::u16string>* s;
        ~Restore() { f.source = s; }
    } restore{f, source};
    const Flow flow = execBlock(p.body, f);
    (void)flow;
}

} // namespace vbs
