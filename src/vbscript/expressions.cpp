// The interpreter's expressions: names and their binding, members, operators, calls and
// assignment.
#include "vbscript/interpreter.h"

#include "vbscript/lexer.h"
#include "vbscript/number_face.h"
#include "vbscript/parser.h"
#include "vbscript/script_objects.h"
#include "vbscript/stack_guard.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace vbs {

namespace {

enum Intrinsic { kEval, kErr, kGetRef, kExecute, kExecuteGlobal };

int intrinsic(std::u16string_view lower)
{
    if (lower == u"eval")
        return kEval;
    if (lower == u"err")
        return kErr;
    if (lower == u"getref")
        return kGetRef;
    if (lower == u"execute")
        return kExecute;
    if (lower == u"executeglobal")
        return kExecuteGlobal;
    return -1;
}

// A by-value argument of a script procedure: a variable written alone, not in parentheses.
bool plainVariable(const Expr& e)
{
    return e.kind == ExprKind::Name && e.args.empty() && !e.parens && !e.grouped;
}

} // namespace

// The cells of one call's by-reference arguments that are array elements: each is passed as
// itself, its array pinned (ReDim and Erase raise 10) until the call ends so the cell cannot move.
class Interpreter::ArgCells {
public:
    ArgCells() = default;
    ArgCells(const ArgCells&) = delete;
    ArgCells& operator=(const ArgCells&) = delete;
    ~ArgCells()
    {
        for (const auto& a : pinned_)
            a->unpin();
    }

    Value* element(std::shared_ptr<Array> array, std::span<const Value> indices)
    {
        Value* cell = &array->at(indices);
        pinned_.push_back(array);
        array->pin();
        return cell;
    }

private:
    std::vector<std::shared_ptr<Array>> pinned_;
};

void Interpreter::resolve(const Expr& e, Frame& f, bool forAssign, bool asCall)
{
    // Code given to Execute inside a procedure sees the procedure's locals by name.
    const bool callsItself = f.proc && e.lower == f.proc->lower && (e.parens || !e.args.empty());
    if (f.proc && e.slot < 0 && !callsItself) {
        const auto& locals = f.proc->locals;
        const auto it = std::find(locals.begin(), locals.end(), e.lower);
        if (it != locals.end()) {
            e.binding = Binding::Local;
            e.slot = static_cast<int>(it - locals.begin());
            return;
        }
    }
    if (f.self) {
        const int field = f.self->fieldIndex(e.lower);
        if (field >= 0) {
            e.binding = Binding::Member;
            e.slot = field;
            return;
        }
        if (const Procedure* m = f.self->method(e.lower, forAssign ? ProcKind::PropertyLet : ProcKind::PropertyGet)) {
            e.binding = Binding::Procedure;
            e.target = m;
            return;
        }
    }
    if (const int g = globalSlot(e.lower); g >= 0) {
        e.binding = Binding::Global;
        e.slot = g;
        return;
    }
    if (const auto p = procedureIndex_.find(e.lower); p != procedureIndex_.end()) {
        e.binding = Binding::Procedure;
        e.target = p->second;
        return;
    }
    if (const auto o = objectIndex_.find(e.lower); o != objectIndex_.end()) {
        e.binding = Binding::Object;
        e.target = o->second;
        return;
    }
    if (const auto m = memberIndex_.find(e.lower); m != memberIndex_.end()) {
        e.binding = Binding::ObjectMember;
        e.target = m->second;
        return;
    }
    if (const int k = intrinsic(e.lower); k >= 0) {
        e.binding = Binding::Intrinsic;
        e.slot = k;
        return;
    }
    if (const Value* c = findConstant(e.lower)) {
        e.binding = Binding::Constant;
        e.target = c;
        return;
    }
    if (const Builtin* b = findBuiltin(e.lower)) {
        e.binding = Binding::Builtin;
        e.target = b;
        return;
    }
    // Not declared anywhere.
    if (f.explicitNames)
        throw ScriptError{err::VariableUndefined, errorDescription(err::VariableUndefined) + u": '" + e.name + u"'",
                          std::u16string(kRuntimeErrorSource)};
    if (f.proc) {
        // A name used but not declared in a procedure is a local of the call. Code run by
        // Execute adds none: such names go to the global level.
        if (e.slot >= 0) {
            e.binding = Binding::Local;
            return;
        }
    }
    if (asCall || (!forAssign && (!e.args.empty() || e.parens)))
        raise(err::SubNotDefined);
    newGlobal(e.lower);
    e.binding = Binding::Global;
    e.slot = globalSlot(e.lower);
}

Value* Interpreter::slotOf(const Expr& e, Frame& f)
{
    if (e.kind != ExprKind::Name)
        return nullptr;
    if (e.binding == Binding::Unresolved)
        resolve(e, f, true);
    switch (e.binding) {
    case Binding::Local:
        return &f.locals[e.slot];
    case Binding::Member:
        return &f.self->field(e.slot);
    case Binding::Global:
        return &globals_[static_cast<std::size_t>(e.slot)];
    default:
        return nullptr;
    }
}

void Interpreter::keepCell(const Expr& e)
{
    if (!plainVariable(e))
        return;
    if (e.binding == Binding::Local)
        e.localCell = true;
    else if (e.binding == Binding::Global)
        e.globalCell = &globals_[static_cast<std::size_t>(e.slot)];
}

Value* Interpreter::bindVariable(const Expr& e, Frame& f)
{
    if (!plainVariable(e))
        return nullptr;
    if (e.binding == Binding::Unresolved)
        resolve(e, f, false);
    if (!isVariable(e.binding))
        return nullptr;
    keepCell(e);
    return &slotOf(e, f)->deref();
}

const Value& Interpreter::leftOperand(const Expr& e, Frame& f, Value& tmp)
{
    const Value& l = evalRef(*e.lhs, f, tmp);
    // Operands are evaluated from the left: a variable read in place would show what a call on
    // the right did to it (`s = s & f()` where f changes s), so it is read into tmp first. A
    // string's copy shares its characters.
    if (&l == &tmp || e.rhs->kind == ExprKind::Literal)
        return l;
    if (const Value* r = variable(*e.rhs, f); r && !r->isObject())
        return l;
    tmp = l;
    return tmp;
}

const Value& Interpreter::evalRef(const Expr& e, Frame& f, Value& tmp)
{
    if (e.kind == ExprKind::Literal)
        return e.value;
    if (Value* v = variable(e, f))
        return *v;
    // A host's named object, read where it is kept rather than copied.
    if (e.kind == ExprKind::Name && e.binding == Binding::Object && e.args.empty() && !e.parens)
        return static_cast<const NamedObject*>(e.target)->object;
    tmp = eval(e, f);
    return tmp;
}

int Interpreter::comparisonTruth(const Expr& e, Frame& f)
{
    checkStack();
    // Two variables or literals (reading them runs no code, so the general way below reads them
    // again alike when they are not two numbers).
    const Value* ql = e.lhs->kind == ExprKind::Literal ? &e.lhs->value : variable(*e.lhs, f);
    const Value* qr = !ql ? nullptr : e.rhs->kind == ExprKind::Literal ? &e.rhs->value : variable(*e.rhs, f);
    if (qr) {
        if (const int quick = numberCmpTruth(cmpOpOf(e.op), *ql, *qr); quick != -2)
            return quick;
        return otherCmpTruth(cmpOpOf(e.op), *ql, *qr);
    }
    Value lt, rt;
    const Value& l = leftOperand(e, f, lt);
    const Value& r = evalRef(*e.rhs, f, rt);
    return cmpTruth(cmpOpOf(e.op), l, r);
}

bool Interpreter::truth(const Expr& e, Frame& f)
{
    // A comparison, or an And of two, is judged from the operands' order without the Boolean
    // values in between (a Value each): such an And is True only when both sides are (Null And
    // True is Null), and both sides are evaluated, as And does.
    if (isComparison(e))
        return comparisonTruth(e, f) == 1;
    if (e.kind == ExprKind::Binary && e.op == Op::And && isComparison(*e.lhs) && isComparison(*e.rhs)) {
        checkStack();
        const int l = comparisonTruth(*e.lhs, f);
        return (comparisonTruth(*e.rhs, f) == 1) & (l == 1);
    }
    Value tmp;
    const Value& v = evalRef(e, f, tmp);
    if (v.isNull())
        return false;
    return v.toBool();
}

Value Interpreter::evalExpression(const Expr& e, Frame& f)
{
    stackFloor_ = stackFloor();
    return eval(e, f);
}

Value Interpreter::eval(const Expr& e, Frame& f)
{
    // Operands, arguments and member chains nest as deep as the expression: each node that has
    // any (a leaf never recurses) checks.
    if (e.height > 1)
        checkStack();
    switch (e.kind) {
    case ExprKind::Literal:
        return e.value;
    case ExprKind::Name:
        return evalName(e, f);
    case ExprKind::Member:
        return evalMember(e, f);
    case ExprKind::Unary: {
        Value tmp;
        const Value& v = evalRef(*e.lhs, f, tmp);
        return e.op == Op::Neg ? neg(v) : notOp(v);
    }
    case ExprKind::Binary:
        return evalBinary(e, f);
    case ExprKind::New: {
        const auto it = classIndex_.find(e.lower);
        if (it == classIndex_.end())
            throw ScriptError{506, errorDescription(506) + u": '" + e.name + u"'", std::u16string(kRuntimeErrorSource)};
        return newInstance(*it->second);
    }
    case ExprKind::Me:
        if (!f.self)
            raise(err::InvalidReference);
        if (auto self = f.self->weak_from_this().lock())
            return Value::object(std::move(self));
        return Value::nothing();
    }
    return {};
}

Value Interpreter::evalBinary(const Expr& e, Frame& f)
{
    // And/Or evaluate both sides, as the language does.
    Value lt, rt;
    const Value& l = leftOperand(e, f, lt);
    const Value& r = evalRef(*e.rhs, f, rt);
    switch (e.op) {
    case Op::Pow:
        return pow(l, r);
    case Op::Mul:
        return mul(l, r);
    case Op::Div:
        return div(l, r);
    case Op::IntDiv:
        return intDiv(l, r);
    case Op::Mod:
        return mod(l, r);
    case Op::Add:
        return add(l, r);
    case Op::Sub:
        return sub(l, r);
    case Op::Concat:
        return concat(l, r);
    case Op::Eq:
        return cmp(CmpOp::Eq, l, r);
    case Op::Ne:
        return cmp(CmpOp::Ne, l, r);
    case Op::Lt:
        return cmp(CmpOp::Lt, l, r);
    case Op::Le:
        return cmp(CmpOp::Le, l, r);
    case Op::Gt:
        return cmp(CmpOp::Gt, l, r);
    case Op::Ge:
        return cmp(CmpOp::Ge, l, r);
    case Op::Is:
        return Value::boolean(is(l, r));
    case Op::And:
        return andOp(l, r);
    case Op::Or:
        return orOp(l, r);
    case Op::Xor:
        return xorOp(l, r);
    case Op::Eqv:
        return eqvOp(l, r);
    case Op::Imp:
        return impOp(l, r);
    default:
        raise(err::Internal);
    }
}

void Interpreter::evalArgs(const Expr& e, Frame& f, std::vector<Value>& out, bool byRef, ArgCells* cells)
{
    out.clear();
    out.reserve(e.args.size());
    for (const auto& a : e.args) {
        if (!a) {
            out.push_back(Value::missing());
        } else if (Value* v = cells ? argCell(*a, f, *cells) : byRef ? referable(*a, f) : nullptr) {
            out.push_back(Value::byRef(v));
        } else {
            out.push_back(eval(*a, f));
        }
    }
}

Value* Interpreter::argCell(const Expr& a, Frame& f, ArgCells& cells)
{
    // An argument in parentheses of its own is a value, whatever it names.
    if (a.grouped)
        return nullptr;
    if (Value* v = variable(a, f))
        return a.binding == Binding::Member ? nullptr : v;
    if (a.kind == ExprKind::Name && !a.args.empty()) {
        if (a.binding == Binding::Unresolved)
            resolve(a, f, false);
        if (!isVariable(a.binding) || !slotOf(a, f)->deref().isArray())
            return nullptr;
        std::vector<Value> indices;
        evalArgs(a, f, indices, false);
        // The indices may have run code that assigned the variable: its array is taken after them.
        const std::shared_ptr<Array> array = slotOf(a, f)->deref().toArray();
        return cells.element(array, std::span<const Value>(indices.data(), indices.size()));
    }
    // An object's property or a class's variable is a value: the procedure gets a copy, which
    // is not written back.
    return nullptr;
}

Value* Interpreter::referable(const Expr& a, Frame& f)
{
    Value* v = variable(a, f);
    return v && a.binding != Binding::Member ? v : nullptr;
}

Value Interpreter::indexValue(const Value& v, const Expr& e, Frame& f)
{
    if (e.args.empty())
        return v;
    std::vector<Value> args;
    if (!v.isObject()) {
        evalArgs(e, f, args, false);
        if (v.isArray())
            return v.rawArray()->at(std::span<const Value>(args.data(), args.size()));
        raise(err::TypeMismatch);
    }
    // A default member is a call (a GetRef reference's procedure): arguments by reference.
    const std::shared_ptr<Object> o = v.toObject();
    ArgCells cells;
    evalArgs(e, f, args, true, &cells);
    return o->get(u"", args);
}

Value Interpreter::callProcedure(const Procedure& p, Instance* self, const Expr& e, Frame& f)
{
    if (e.args.size() != p.params.size()) {
        // A function without parameters whose result is indexed: f(1) of an array result.
        if (p.params.empty())
            return indexValue(invoke(p, self, {}), e, f);
        raise(err::WrongArgumentCount);
    }
    constexpr std::size_t kInline = 6;
    Value inlineArgs[kInline];
    std::vector<Value> heapArgs;
    Value* args = inlineArgs;
    if (e.args.size() > kInline) {
        heapArgs.resize(e.args.size());
        args = heapArgs.data();
    }
    ArgCells cells;
    for (std::size_t k = 0; k < e.args.size(); ++k) {
        const Expr* a = e.args[k].get();
        if (!a)
            raise(err::WrongArgumentCount);
        Value* v = p.params[k].byVal ? nullptr : argCell(*a, f, cells);
        args[k] = v ? Value::byRef(v) : eval(*a, f);
    }
    return invoke(p, self, std::span<Value>(args, e.args.size()));
}

Value Interpreter::evalName(const Expr& e, Frame& f)
{
    if (e.binding == Binding::Unresolved)
        resolve(e, f, false);
    switch (e.binding) {
    case Binding::Local:
    case Binding::Member:
    case Binding::Global: {
        const Value& v = slotOf(e, f)->deref();
        if (e.args.empty()) {
            if (e.parens && !v.isArray() && !v.isObject())
                raise(err::TypeMismatch);
            return v;
        }
        return indexValue(v, e, f);
    }
    case Binding::Procedure: {
        const auto* p = static_cast<const Procedure*>(e.target);
        return callProcedure(*p, p->owner ? f.self : nullptr, e, f);
    }
    case Binding::Constant:
        if (!e.args.empty())
            raise(err::TypeMismatch);
        return *static_cast<const Value*>(e.target);
    case Binding::Builtin: {
        const auto* b = static_cast<const Builtin*>(e.target);
        const int n = static_cast<int>(e.args.size());
        if (n < b->minArgs || n > b->maxArgs)
            raise(err::WrongArgumentCount);
        std::vector<Value> args;
        evalArgs(e, f, args, false);
        return b->fn(runtime_, args);
    }
    case Binding::Object:
        return indexValue(static_cast<const NamedObject*>(e.target)->object, e, f);
    case Binding::ObjectMember: {
        const Value& o = static_cast<const NamedObject*>(e.target)->object;
        std::vector<Value> args;
        evalArgs(e, f, args, true);
        checkInterrupt();
        return o.toObject()->get(e.name, args);
    }
    case Binding::Intrinsic:
        return callIntrinsic(e, f);
    case Binding::Unresolved:
        break;
    }
    return {};
}

Value Interpreter::withObject(const Frame& f) const
{
    if (f.with.empty())
        raise(err::InvalidReference);
    return f.with.back();
}

Value Interpreter::evalMember(const Expr& e, Frame& f)
{
    if (Value r; callFace(e, f, r))
        return r;
    return evalMemberWithoutFace(e, f);
}

Value Interpreter::evalMemberWithoutFace(const Expr& e, Frame& f)
{
    Value tmp;
    const Value& holder = !e.object ? (tmp = withObject(f), tmp) : evalRef(*e.object, f, tmp);
    const std::shared_ptr<Object> o = holder.toObject();
    if (DispatchObject* host = o->host()) {
        Value r;
        if (callHost(*host, e, f, r))
            return r;
    }
    std::vector<Value> args;
    ArgCells cells;
    evalArgs(e, f, args, true, &cells);
    auto* inst = dynamic_cast<Instance*>(o.get());
    if (!inst)
        checkInterrupt();   // no host member is called once the script is stopped
    return inst ? inst->getMember(e.name, args, inst == f.self) : o->get(e.name, args);
}

bool Interpreter::callFace(const Expr& e, Frame& f, Value& result)
{
    // Only a named object: it is the same object at every call of this site for the code's life,
    // so its member's place is found once, and reading its arguments runs no code.
    constexpr std::size_t kMost = NumberFace::kMostArgs;
    const Expr* o = e.object.get();
    // The general way would resolve the name first too, with the same effect (and error).
    if (o && o->kind == ExprKind::Name && o->binding == Binding::Unresolved)
        resolve(*o, f, false);
    if (!o || o->binding != Binding::Object || o->kind != ExprKind::Name || !o->args.empty() || o->parens ||
        e.args.size() > kMost)
        return false;
    const Value& holder = static_cast<const NamedObject*>(o->target)->object;
    DispatchObject* host = holder.isObject() && holder.rawObject() ? holder.rawObject()->host() : nullptr;
    if (!host)
        return false;
    if (e.faceHost != host) {
        e.face = host->numberFace(e.lower);
        e.faceHost = host;
    }
    if (!e.face)
        return false;
    std::int64_t whole[kMost];
    for (std::size_t k = 0; k < e.args.size(); ++k) {
        const Expr* a = e.args[k].get();
        const Value* v = !a ? nullptr : a->kind == ExprKind::Literal ? &a->value : variable(*a, f);
        if (!v || !wholeNumber(*v, whole[k]))
            return false;
    }
    return e.face->answer(std::span<const std::int64_t>(whole, e.args.size()), result);
}

bool Interpreter::callHost(DispatchObject& host, const Expr& e, Frame& f, Value& result)
{
    // A host takes copies of its arguments and writes none back, so a plain variable goes by
    // reference (read when the host is called, as before) and anything else by value. An array
    // element or a property would get a cell of its own (argCell): those go the general way.
    constexpr std::size_t kInline = 4;
    const std::size_t n = e.args.size();
    if (n > kInline)
        return false;
    for (const auto& a : e.args)
        if (a && !a->grouped && (a->kind == ExprKind::Member || (a->kind == ExprKind::Name && !a->args.empty())))
            return false;
    Value args[kInline];
    for (std::size_t k = 0; k < n; ++k) {
        const Expr* a = e.args[k].get();
        if (!a)
            args[k] = Value::missing();
        else if (Value* v = variable(*a, f))
            args[k] = Value::byRef(v);
        else
            args[k] = eval(*a, f);
    }
    checkInterrupt();
    result = host.get(e.lower, e.hostMember, std::span<Value>(args, n));
    return true;
}

void Interpreter::assign(const Expr& target, Value v, Frame& f, bool isSet)
{
    if (isSet) {
        if (!v.isObject())
            raise(err::ObjectRequired);
    } else if (v.isObject()) {
        v = v.scalar();
    }
    if (v.isRef() || v.isArray())
        v = v.copied();
    if (target.localCell) {
        f.locals[target.slot].deref() = std::move(v);
        return;
    }
    if (target.globalCell) {
        target.globalCell->deref() = std::move(v);
        return;
    }
    if (target.kind == ExprKind::Member) {
        Value tmp;
        const Value& holder = !target.object ? (tmp = withObject(f), tmp) : evalRef(*target.object, f, tmp);
        const std::shared_ptr<Object> o = holder.toObject();
        std::vector<Value> args;
        evalArgs(target, f, args, true);
        if (auto* inst = dynamic_cast<Instance*>(o.get())) {
            inst->putMember(target.name, args, v, isSet, inst == f.self);
        } else {
            checkInterrupt();
            o->put(target.name, args, v, isSet);
        }
        return;
    }
    if (target.kind != ExprKind::Name)
        raise(err::IllegalAssignment);
    if (target.binding == Binding::Unresolved)
        resolve(target, f, true);
    switch (target.binding) {
    case Binding::Local:
    case Binding::Member:
    case Binding::Global: {
        Value& slot = slotOf(target, f)->deref();
        if (target.args.empty()) {
            keepCell(target);
            slot = std::move(v);
            return;
        }
        std::vector<Value> args;
        evalArgs(target, f, args, false);
        if (slot.isArray())
            slot.rawArray()->at(std::span<const Value>(args.data(), args.size())) = std::move(v);
        else if (slot.isObject())
            slot.toObject()->put(u"", args, v, isSet);
        else
            raise(err::TypeMismatch);
        return;
    }
    case Binding::Procedure: {
        // Inside a class, a property of the class assigned by its bare name.
        const auto* p = static_cast<const Procedure*>(target.target);
        if (!p->owner || !f.self)
            raise(err::IllegalAssignment);
        std::vector<Value> args;
        evalArgs(target, f, args, true);
        f.self->putMember(p->name, args, v, isSet, true);
        return;
    }
    case Binding::ObjectMember: {
        std::vector<Value> args;
        evalArgs(target, f, args, true);
        checkInterrupt();
        static_cast<const NamedObject*>(target.target)->object.toObject()->put(target.name, args, v, isSet);
        return;
    }
    default:
        raise(err::IllegalAssignment);
    }
}

Value Interpreter::callIntrinsic(const Expr& e, Frame& f)
{
    const auto oneString = [&]() -> std::u16string {
        if (e.args.size() != 1 || !e.args[0])
            raise(err::WrongArgumentCount);
        return eval(*e.args[0], f).toString();
    };
    switch (e.slot) {
    case kErr:
        return indexValue(Value::object(err_), e, f);
    case kEval: {
        const std::u16string text = oneString();
        if (text.size() > kMaxCodeLength)
            raise(err::OutOfMemory);
        checkInterrupt();   // parsing may take long, and nothing in it looks at the stop
        // An Eval of text that evals itself nests as deep as a recursive call does.
        const Deeper deeper(*this);
        std::unique_ptr<Expr> x;
        try {
            x = parseExpression(text);
        } catch (const SyntaxError& s) {
            raise(s.number);
        }
        return eval(*x, f);
    }
    case kGetRef: {
        const std::u16string name = oneString();
        const auto it = procedureIndex_.find(lowerName(name));
        if (it == procedureIndex_.end())
            raise(err::InvalidCall);
        return Value::object(std::make_shared<ProcedureRef>(*this, *it->second));
    }
    case kExecute:
    case kExecuteGlobal: {
        Stmt s;
        s.kind = e.slot == kExecute ? StmtKind::Execute : StmtKind::ExecuteGlobal;
        s.line = e.line;
        if (e.args.size() != 1 || !e.args[0])
            raise(err::WrongArgumentCount);
        auto arg = std::make_unique<Expr>();
        arg->kind = ExprKind::Literal;
        arg->value = Value::string(oneString());
        s.value = std::move(arg);
        exec(s, f);
        return {};
    }
    }
    return {};
}

} // namespace vbs
