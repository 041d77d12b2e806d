/*
 * Implements the objects that a script reaches through a dot or a call: instances of its own
 * classes, the error object, references to procedures, and wrappers around platform dispatch
 * objects. Reads and writes raise NoSuchMember for a name that cannot be used, while call returns
 * false for a name it does not know, so its caller can react differently. An empty name asks for
 * the default member, where there is one. Instances and procedure references run code through the
 * interpreter and first check that it is still alive; dispatch wrappers convert arguments and
 * results between script values and platform variants.
 */
#include "vbscript/script_objects.h"

#include "vbscript/builtins.h"
#include "vbscript/interpreter.h"
#include "vbscript/lexer.h"

#include "platform/dispatch.h"

#include <algorithm>
#include <cmath>

namespace vbs {

namespace {

// The element of an array value at the arguments, or the default member of an object.
Value indexed(const Value& v, std::span<Value> args)
{
    // Without arguments nothing is indexed, so a value that is neither array nor object passes
    // through here and does not reach the TypeMismatch below.
    if (args.empty())
        return v;
    if (v.isArray())
        return v.rawArray()->at(std::span<const Value>(args.data(), args.size()));
    // An object takes the arguments on its default member, which the empty name selects.
    if (v.isObject())
        return v.toObject()->get(u"", args);
    raise(err::TypeMismatch);
}

// The count a shared pointer keeps beside its object (with a deleter of a few pointers, or the
// object itself when made together): what an object of the script costs beyond its own bytes.
constexpr std::size_t kSharedCount = 48;

} // namespace

// ---- Instance

Instance::Instance(Interpreter& interp, const ClassDef& cls)
    : charge_(heapBlock(sizeof(Instance)) + heapBlock(kSharedCount) +
              (cls.fields.empty() ? 0 : heapBlock(cls.fields.size() * sizeof(Value)))),
      interp_(interp), life_(interp.life()), cls_(cls)
{
    // One slot per declared field, in the same order: getMember and putMember use an index into
    // cls_.fields directly as an index into fields_.
    fields_.resize(cls.fields.size());
}

// An instance can outlive the interpreter that made it. The life token is tested before the stored
// reference is handed out, so late use becomes a script error instead of an access to a destroyed
// interpreter.
Interpreter& Instance::interp()
{
    if (life_.expired())
        raise(err::ObjectNotSet);
    return interp_;
}

// Compares exactly, without case folding, so the caller must pass a name that is already lowered.
// Gives -1 when the class has no such field.
int Instance::fieldIndex(std::u16string_view lower) const
{
    for (std::size_t k = 0; k < cls_.fields.size(); ++k)
        if (cls_.fields[k].lower == lower)
            return static_cast<int>(k);
    return -1;
}

// A member of the wanted kind wins at once; otherwise a non-property procedure of that name is the
// fallback. A property of another kind is not returned: asking for PropertyGet on a name that has
// just a PropertyLet gives null. Since the fallback may differ from the wanted kind, a caller that
// needs an exact kind must check it again.
const Procedure* Instance::method(std::u16string_view name, ProcKind wanted) const
{
    const Procedure* any = nullptr;
    for (const auto& m : cls_.methods) {
        if (!sameName(m->name, name))
            continue;
        if (m->kind == wanted)
            return m.get();
        const bool property = m->kind == ProcKind::PropertyGet || m->kind == ProcKind::PropertyLet ||
                              m->kind == ProcKind::PropertySet;
        if (!property)
            any = m.get();
    }
    return any;
}

// Resolves in a fixed order: default member for an empty name, then fields, then procedures. With
// inside false a private field is passed over and a private procedure raises NoSuchMember, the
// same error as for a name that does not exist.
Value Instance::getMember(std::u16string_view name, std::span<Value> args, bool inside)
{
    interp();   // the class's code and its description go with the interpreter
    if (name.empty()) {
        if (!cls_.defaultMember)
            raise(err::NoSuchMember);
        return interp().invoke(*cls_.defaultMember, this, args);
    }
    for (std::size_t k = 0; k < cls_.fields.size(); ++k) {
        if (sameName(cls_.fields[k].name, name) && (inside || cls_.fields[k].isPublic))
            return indexed(fields_[k], args);
    }
    const Procedure* m = method(name, ProcKind::PropertyGet);
    if (!m || (!inside && !m->isPublic) || m->kind == ProcKind::PropertyLet || m->kind == ProcKind::PropertySet)
        raise(err::NoSuchMember);
    // A property or function taking no arguments may still be indexed: p(1) on an array result.
    if (m->params.empty() && !args.empty())
        return indexed(interp().invoke(*m, this, {}), args);
    return interp().invoke(*m, this, args);
}

// A visible field takes the value first; if none matches, the property procedure for Let or Set is
// run, chosen by isSet.
void Instance::putMember(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet, bool inside)
{
    interp();
    for (std::size_t k = 0; k < cls_.fields.size(); ++k) {
        if (!sameName(cls_.fields[k].name, name) || !(inside || cls_.fields[k].isPublic))
            continue;
        Value& f = fields_[k];
        // With arguments the target is something inside the field: an element when it holds an
        // array, the default member when it holds an object. The field itself is then not
        // replaced.
        if (args.empty()) {
            f = v.copied();
        } else if (f.isArray()) {
            f.rawArray()->at(std::span<const Value>(args.data(), args.size())) = v.copied();
        } else if (f.isObject()) {
            f.toObject()->put(u"", args, v, isSet);
        } else {
            raise(err::TypeMismatch);
        }
        return;
    }
    const Procedure* m = method(name, isSet ? ProcKind::PropertySet : ProcKind::PropertyLet);
    if (!m || (!inside && !m->isPublic) || m->kind != (isSet ? ProcKind::PropertySet : ProcKind::PropertyLet))
        raise(name.empty() ? err::NoSuchMember : err::NoSuchMember);
    // The property procedure receives the new value as its last parameter, after the index
    // arguments: assigning 7 to p(3) invokes it with (3, 7).
    std::vector<Value> all(args.begin(), args.end());
    all.push_back(v.copied());
    interp().invoke(*m, this, all);
}

// Tells in advance whether an assignment has a target, without running script code. Let and Set
// procedures count alike here, and a field of that name settles the answer before procedures are
// looked at.
bool Instance::writable(std::u16string_view name, bool inside) const
{
    for (const ClassField& field : cls_.fields)
        if (sameName(field.name, name))
            return inside || field.isPublic;
    for (const auto& m : cls_.methods)
        if (sameName(m->name, name) && (m->kind == ProcKind::PropertyLet || m->kind == ProcKind::PropertySet))
            return inside || m->isPublic;
    return false;
}

// Lets a caller probe for a name: false means that neither a field nor a readable or callable
// procedure has it. A private member does exist, so it gets past this test and makes getMember
// raise, because the access counts as coming from outside.
bool Instance::call(std::u16string_view name, std::span<Value> args, Value* result)
{
    // The lookups below read the class description, so the lifetime check has to come before them.
    interp();
    if (!name.empty() && fieldIndex(lowerName(name)) < 0 && !method(name, ProcKind::PropertyGet))
        return false;
    Value r = getMember(name, args, false);
    if (result)
        *result = std::move(r);
    return true;
}

// ---- Err

void ErrObject::set(const ScriptError& e)
{
    // Gaps in the error are filled in: a missing description comes from the number, a missing
    // source becomes the runtime's own name. The help fields are reset so that values from an
    // earlier error do not linger.
    number_ = e.number;
    description_ = e.description.empty() ? errorDescription(e.number) : e.description;
    source_ = e.source.empty() ? std::u16string(kRuntimeErrorSource) : e.source;
    helpFile_.clear();
    helpContext_ = 0;
}

void ErrObject::clear()
{
    number_ = 0;
    description_.clear();
    source_.clear();
    helpFile_.clear();
    helpContext_ = 0;
}

// Goes through call, so reading Clear or Raise this way performs it; Raise then leaves by
// exception and no value comes back.
Value ErrObject::get(std::u16string_view name, std::span<Value> args)
{
    Value r;
    if (!call(name, args, &r))
        raise(err::NoSuchMember);
    return r;
}

// The members are plain values, so index arguments and Set assignments are refused before the name
// is looked at. Assigning Number, also reached by the empty name, leaves the description and
// source as they were.
void ErrObject::put(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet)
{
    if (!args.empty() || isSet)
        raise(err::WrongArgumentCount);
    if (name.empty() || sameName(name, u"Number"))
        number_ = v.toInt32();
    else if (sameName(name, u"Description"))
        description_ = v.toString();
    else if (sameName(name, u"Source"))
        source_ = v.toString();
    else if (sameName(name, u"HelpFile"))
        helpFile_ = v.toString();
    else if (sameName(name, u"HelpContext"))
        helpContext_ = v.toInt32();
    else
        raise(err::NoSuchMember);
}

// Must list the same names that put accepts; a member added there has to be added here as well.
bool ErrObject::writable(std::u16string_view name) const
{
    for (std::u16string_view member : {u"", u"Number", u"Description", u"Source", u"HelpFile", u"HelpContext"})
        if (sameName(name, member))
            return true;
    return false;
}

bool ErrObject::call(std::u16string_view name, std::span<Value> args, Value* result)
{
    Value r;
    // Run inside each branch and not once at the top, because Raise takes arguments and an unknown
    // name must return false whatever its arguments are.
    const auto noArgs = [&] {
        if (!args.empty())
            raise(err::WrongArgumentCount);
    };
    if (name.empty() || sameName(name, u"Number")) {
        noArgs();
        r = Value::longInt(number_);
    } else if (sameName(name, u"Description")) {
        noArgs();
        r = Value::string(description_);
    } else if (sameName(name, u"Source")) {
        noArgs();
        r = Value::string(source_);
    } else if (sameName(name, u"HelpFile")) {
        noArgs();
        r = Value::string(helpFile_);
    } else if (sameName(name, u"HelpContext")) {
        noArgs();
        r = Value::longInt(helpContext_);
    } else if (sameName(name, u"Clear")) {
        noArgs();
        clear();
    } else if (sameName(name, u"Raise")) {
        // Raise number [, source [, description [, helpfile, helpcontext]]]
        if (args.empty() || args.size() > 5)
            raise(err::WrongArgumentCount);
        ScriptError e;
        // The number is the one required argument. The others may be left out in the middle: with
        // 5, a missing source and "x", the source falls back to the runtime's name while "x" stays
        // the description.
        e.number = args[0].toInt32();
        if (args.size() > 1 && !args[1].isMissing())
            e.source = args[1].toString();
        if (args.size() > 2 && !args[2].isMissing())
            e.description = args[2].toString();
        if (e.description.empty())
            e.description = errorDescription(e.number);
        if (e.source.empty())
            e.source = std::u16string(kRuntimeErrorSource);
        // The error leaves as a C++ exception, and this object's own fields are not changed on the
        // way; set is what copies a ScriptError into them.
        throw e;
    } else {
        return false;
    }
    if (result)
        *result = std::move(r);
    return true;
}

// ---- GetRef

ProcedureRef::ProcedureRef(Interpreter& interp, const Procedure& proc)
    : charge_(heapBlock(sizeof(ProcedureRef) + kSharedCount)), interp_(interp), life_(interp.life()), proc_(proc)
{
}

// Runs the procedure without an instance, hence the null. The life check comes first because a
// reference kept by someone else may outlast the interpreter.
Value ProcedureRef::run(std::span<Value> args)
{
    if (life_.expired())
        raise(err::ObjectNotSet);
    return interp_.invoke(proc_, nullptr, args);
}

Value ProcedureRef::get(std::u16string_view name, std::span<Value> args)
{
    if (!name.empty())
        raise(err::NoSuchMember);
    return run(args);
}

// The reference has just its default member: a named access returns false here, where get raises
// instead.
bool ProcedureRef::call(std::u16string_view name, std::span<Value> args, Value* result)
{
    if (!name.empty())
        return false;
    Value r = run(args);
    if (result)
        *result = std::move(r);
    return true;
}

// ---- dispatch objects

DispatchObject::DispatchObject(platform::Dispatch* d, const std::vector<std::u16string>* only,
                               std::vector<NumberFace> faces)
    : d_(d), faces_(std::move(faces))
{
    // A null dispatch pointer gives a wrapper with an empty member table, so lookups by name fail
    // normally.
    if (!d_)
        return;
    // The table is built once, with lowered names, and its order matters afterwards: positions in
    // it serve as the hints of get. With a list in only, members outside it are left out and so
    // look nonexistent to the script.
    for (const platform::MemberInfo& m : d_->members()) {
        if (only && std::none_of(only->begin(), only->end(), [&](const std::u16string& n) { return sameName(n, m.name); }))
            continue;
        Member member{m.id, m.method, m.get, m.put};
        // Links a method to its number face by index into faces_. The loop does not stop at a
        // match, so the last of several matching faces counts.
        for (std::size_t k = 0; k < faces_.size(); ++k)
            if (m.method && faces_[k].call && sameName(faces_[k].member, m.name))
                member.face = static_cast<int>(k);
        members_.emplace_back(lowerName(m.name), member);
    }
}

// Null stays null, so the caller can tell "no object" from a wrapper. The wrapper made here has no
// member filter and no number faces.
std::shared_ptr<Object> DispatchObject::wrap(platform::Dispatch* d)
{
    if (!d)
        return nullptr;
    return std::make_shared<DispatchObject>(d);
}

std::u16string DispatchObject::typeName() const
{
    return u"Object";
}

int DispatchObject::indexOf(std::u16string_view name) const
{
    for (std::size_t k = 0; k < members_.size(); ++k)
        if (sameName(members_[k].first, name))
            return static_cast<int>(k);
    return -1;
}

const DispatchObject::Member* DispatchObject::find(std::u16string_view name) const
{
    const int k = indexOf(name);
    return k < 0 ? nullptr : &members_[static_cast<std::size_t>(k)].second;
}

namespace {

// Turns a failed platform call into a script error. Codes without a case of their own become
// InvalidCall. The cases need no break, since raise does not return.
[[noreturn]] void raiseFor(platform::HRESULT hr)
{
    switch (hr) {
    case platform::DISP_E_MEMBERNOTFOUND:
        raise(err::NoSuchMember);
    case platform::DISP_E_BADPARAMCOUNT:
        raise(err::WrongArgumentCount);
    case platform::DISP_E_TYPEMISMATCH:
        raise(err::TypeMismatch);
    case platform::DISP_E_OVERFLOW:
        raise(err::Overflow);
    default:
        raise(err::InvalidCall);
    }
}

} // namespace

// The pointer refers into faces_ and is valid no longer than this object. Null covers an empty
// name, an unknown one and a member without a face.
const NumberFace* DispatchObject::numberFace(std::u16string_view lower) const
{
    const int k = lower.empty() ? -1 : indexOf(lower);
    const int face = k < 0 ? -1 : members_[static_cast<std::size_t>(k)].second.face;
    return face < 0 ? nullptr : &faces_[static_cast<std::size_t>(face)];
}

// A shortcut for calls whose arguments are whole numbers: it skips the variants and the platform
// call. False means "not answered", and the caller must then take the ordinary route.
bool DispatchObject::answerByFace(const Member& m, std::span<Value> args, Value& result) const
{
    constexpr std::size_t kMost = NumberFace::kMostArgs;
    // The size test also protects the fixed array below from being overrun.
    if (m.face < 0 || args.size() > kMost)
        return false;
    std::int64_t whole[kMost];
    for (std::size_t k = 0; k < args.size(); ++k)
        if (!wholeNumber(args[k].deref(), whole[k]))
            return false;
    // The span covers just the converted entries; the rest of the array is uninitialised.
    return faces_[static_cast<std::size_t>(m.face)].answer(std::span<const std::int64_t>(whole, args.size()), result);
}

Value DispatchObject::invoke(const Member& m, std::span<Value> args)
{
    if (!d_)
        raise(err::ObjectRequired);
    if (Value quick; answerByFace(m, args, quick))
        return quick;
    // Most calls take a handful of arguments: convert them without a heap allocation (four
    // variants are made and destroyed on every call, so no more than that).
    constexpr std::size_t kInline = 4;
    // Three arguments use the inline array, five go to the vector. Both must stay in scope until
    // the platform call is over, because converted points into one of them.
    platform::Variant inlineArgs[kInline];
    std::vector<platform::Variant> heapArgs;
    platform::Variant* converted = inlineArgs;
    if (args.size() > kInline) {
        heapArgs.resize(args.size());
        converted = heapArgs.data();
    }
    for (std::size_t k = 0; k < args.size(); ++k)
        converted[k] = toVariant(args[k]);
    platform::Variant result;
    const auto kind = m.method ? platform::InvokeKind::Method : platform::InvokeKind::PropertyGet;
    const platform::HRESULT hr = d_->invoke(m.id, kind, platform::Args(converted, args.size()), &result);
    // Anything other than S_OK counts as failure, so result is read after full success alone.
    if (hr != platform::S_OK)
        raiseFor(hr);
    // Static, so the function object is built once and not on each call. It wraps objects found in
    // a result as further DispatchObjects.
    static const DispatchWrap wrapResult = &DispatchObject::wrap;
    return fromVariant(result, wrapResult);
}

Value DispatchObject::get(std::u16string_view name, std::span<Value> args)
{
    const Member* m = name.empty() ? nullptr : find(name);
    if (!m)
        raise(err::NoSuchMember);
    return invoke(*m, args);
}

// The caller keeps hint between calls to save the search. It is trusted only if it lies in range
// and the name there equals lower, as the same hint may be used with a different object: hint 5 on
// a table of 3 members triggers a search, and the position found replaces it. The name must
// already be lowered, because this comparison is exact.
Value DispatchObject::get(std::u16string_view lower, int& hint, std::span<Value> args)
{
    const auto at = static_cast<std::size_t>(hint);
    if (hint < 0 || at >= members_.size() || members_[at].first != lower) {
        hint = lower.empty() ? -1 : indexOf(lower);
        if (hint < 0)
            raise(err::NoSuchMember);
    }
    return invoke(members_[static_cast<std::size_t>(hint)].second, args);
}

// Set and plain assignment are treated alike. A read-only member raises the same error as an
// unknown one, and an empty name is refused since there is no default member here.
void DispatchObject::put(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet)
{
    (void)isSet;
    const Member* m = name.empty() ? nullptr : find(name);
    if (!m || !m->put)
        raise(err::NoSuchMember);
    if (!args.empty())
        raise(err::WrongArgumentCount);
    if (!d_)
        raise(err::ObjectRequired);
    const platform::Variant value = toVariant(v);
    const platform::HRESULT hr = d_->invoke(m->id, platform::InvokeKind::PropertyPut, platform::Args(&value, 1), nullptr);
    if (hr != platform::S_OK)
        raiseFor(hr);
}

bool DispatchObject::writable(std::u16string_view name) const
{
    const Member* m = name.empty() ? nullptr : find(name);
    return m && m->put;
}

// False means just that the name is unknown; once the member is found, a failure in the platform
// call is raised as a script error.
bool DispatchObject::call(std::u16string_view name, std::span<Value> args, Value* result)
{
    const Member* m = name.empty() ? nullptr : find(name);
    if (!m)
        return false;
    Value r = invoke(*m, args);
    if (result)
        *result = std::move(r);
    return true;
}

} // namespace vbs
