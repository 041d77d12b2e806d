#pragma once
// The objects the interpreter makes: an instance of a script class (New), the Err object, a
// procedure reference (GetRef) and the face of a platform dispatch object (a host's named object).
// An instance and a procedure reference made while the script runs are charged to its memory
// meter (memory_meter.h) for their bytes, their fields' and their shared pointer's.

#include "vbscript/ast.h"
#include "vbscript/memory_meter.h"
#include "vbscript/number_face.h"
#include "vbscript/value.h"

#include <map>
#include <memory>
#include <string>

namespace platform {
class Dispatch;
struct MemberInfo;
} // namespace platform

namespace vbs {

class Interpreter;

class Instance : public Object, public std::enable_shared_from_this<Instance> {
public:
    Instance(Interpreter& interp, const ClassDef& cls);

    std::u16string typeName() const override { return life_.expired() ? u"Object" : cls_.name; }
    Value get(std::u16string_view name, std::span<Value> args) override { return getMember(name, args, false); }
    void put(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet) override
    {
        putMember(name, args, v, isSet, false);
    }
    bool call(std::u16string_view name, std::span<Value> args, Value* result) override;
    bool writable(std::u16string_view name) const override { return writable(name, false); }
    // A field, or a property with a Let or Set, reachable from outside or (inside) the class's code.
    bool writable(std::u16string_view name, bool inside) const;

    // inside: called from the class's own code (Me.x), so private members are reachable too.
    Value getMember(std::u16string_view name, std::span<Value> args, bool inside);
    void putMember(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet, bool inside);

    const ClassDef& cls() const { return cls_; }
    int fieldIndex(std::u16string_view lower) const;
    Value& field(int index) { return fields_[static_cast<std::size_t>(index)]; }
    // The method of that name; for a property, the kind asked for (Get for a read).
    const Procedure* method(std::u16string_view name, ProcKind wanted) const;

private:
    // The interpreter the class belongs to, or error 91 when it is gone (the engine was reset).
    Interpreter& interp();

    Charge charge_;
    Interpreter& interp_;
    std::weak_ptr<const void> life_;
    const ClassDef& cls_;
    std::vector<Value> fields_;
};

// Err: Number (its default), Description, Source, HelpFile, HelpContext, Clear, Raise.
class ErrObject : public Object {
public:
    std::u16string typeName() const override { return u"ErrObject"; }
    Value get(std::u16string_view name, std::span<Value> args) override;
    void put(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet) override;
    bool call(std::u16string_view name, std::span<Value> args, Value* result) override;
    bool writable(std::u16string_view name) const override;

    void set(const ScriptError& e);
    void clear();
    int32_t number() const { return number_; }

private:
    int32_t number_ = 0;
    std::u16string description_, source_, helpFile_;
    int32_t helpContext_ = 0;
};

// GetRef("name"): calling its default member calls the procedure.
class ProcedureRef : public Object {
public:
    ProcedureRef(Interpreter& interp, const Procedure& proc);
    std::u16string typeName() const override { return u"Object"; }
    Value get(std::u16string_view name, std::span<Value> args) override;
    bool call(std::u16string_view name, std::span<Value> args, Value* result) override;

private:
    Value run(std::span<Value> args);

    Charge charge_;
    Interpreter& interp_;
    std::weak_ptr<const void> life_;
    const Procedure& proc_;
};

// A host object: members by name through the platform's dispatch (methods and properties).
class DispatchObject : public Object {
public:
    // With `only`, the object shows just those of its members (a host's named object shows the
    // members the host lists, nothing else); `faces` are number faces of its methods.
    explicit DispatchObject(platform::Dispatch* d, const std::vector<std::u16string>* only = nullptr,
                            std::vector<NumberFace> faces = {});
    std::u16string typeName() const override;
    Value get(std::u16string_view name, std::span<Value> args) override;
    void put(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet) override;
    bool call(std::u16string_view name, std::span<Value> args, Value* result) override;
    bool writable(std::u16string_view name) const override;
    platform::Dispatch* dispatch() const override { return d_; }
    DispatchObject* host() override { return this; }
    // A member's value or result by its lower-case name; `hint` is the caller's memory of where
    // the member sat last time, tried first and updated.
    Value get(std::u16string_view lower, int& hint, std::span<Value> args);
    // The number face of the method of that lower-case name, or null; it lives as the object does.
    const NumberFace* numberFace(std::u16string_view lower) const;

    static std::shared_ptr<Object> wrap(platform::Dispatch* d);

private:
    struct Member {
        int32_t id;
        bool method, get, put;
        int face = -1;   // its number face in faces_, or -1
    };
    int indexOf(std::u16string_view name) const;   // -1 when the object has no such member
    const Member* find(std::u16string_view name) const;
    Value invoke(const Member& m, std::span<Value> args);
    // The member's number face's answer, when it has one that answers these arguments.
    bool answerByFace(const Member& m, std::span<Value> args, Value& result) const;

    platform::Dispatch* d_;
    std::vector<NumberFace> faces_;
    std::vector<std::pair<std::u16string, Member>> members_;   // lower-case names
};

} // namespace vbs
