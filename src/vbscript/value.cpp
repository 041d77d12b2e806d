#include "vbscript/value.h"

#include <new>
#include <utility>

namespace vbs {

Value::Value(std::u16string v) : type_(Type::String)
{
    new (&u_.s) std::u16string(std::move(v));
}

Value::Value(std::u16string_view v) : type_(Type::String)
{
    new (&u_.s) std::u16string(v);
}

Value::Value(const char16_t* v) : Value(std::u16string_view(v != nullptr ? v : u""))
{
}

Value::Value(const Value& other) : type_(Type::Empty)
{
    copyFrom(other);
}

Value::Value(Value&& other) noexcept : type_(Type::Empty)
{
    moveFrom(std::move(other));
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        if (type_ == Type::String && other.type_ == Type::String) {
            u_.s = other.u_.s;   // reuses the string's buffer
            return *this;
        }
        Value copy(other);       // other may live inside this value's array or object
        destroy();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        Value keep(std::move(*this));   // released after the move, in case other lives inside it
        moveFrom(std::move(other));
    }
    return *this;
}

Value::~Value()
{
    destroy();
}

void Value::destroy() noexcept
{
    switch (type_) {
    case Type::String: u_.s.~basic_string(); break;
    case Type::Object: u_.o.~shared_ptr(); break;
    case Type::Array: u_.a.~shared_ptr(); break;
    default: break;
    }
    type_ = Type::Empty;
    u_.i = 0;
}

void Value::copyFrom(const Value& other)
{
    switch (other.type_) {
    case Type::String: new (&u_.s) std::u16string(other.u_.s); break;
    case Type::Object: new (&u_.o) std::shared_ptr<Object>(other.u_.o); break;
    case Type::Array: new (&u_.a) std::shared_ptr<Array>(other.u_.a); break;
    case Type::Ref: u_.ref = other.u_.ref; break;
    default: u_.i = other.u_.i; break;
    }
    type_ = other.type_;
}

void Value::moveFrom(Value&& other) noexcept
{
    switch (other.type_) {
    case Type::String: new (&u_.s) std::u16string(std::move(other.u_.s)); break;
    case Type::Object: new (&u_.o) std::shared_ptr<Object>(std::move(other.u_.o)); break;
    case Type::Array: new (&u_.a) std::shared_ptr<Array>(std::move(other.u_.a)); break;
    case Type::Ref: u_.ref = other.u_.ref; break;
    default: u_.i = other.u_.i; break;
    }
    type_ = other.type_;
    other.destroy();
}

Value Value::null()
{
    Value v;
    v.type_ = Type::Null;
    return v;
}

Value Value::missing()
{
    Value v;
    v.type_ = Type::Error;
    return v;
}

Value Value::byte(uint8_t b)
{
    Value v;
    v.type_ = Type::Byte;
    v.u_.i = b;
    return v;
}

Value Value::integer(int16_t i)
{
    Value v;
    v.type_ = Type::Integer;
    v.u_.i = i;
    return v;
}

Value Value::single(float f)
{
    Value v;
    v.type_ = Type::Single;
    v.u_.d = f;
    return v;
}

Value Value::currency(int64_t scaled)
{
    Value v;
    v.type_ = Type::Currency;
    v.u_.i = scaled;
    return v;
}

Value Value::date(double oleDate)
{
    Value v;
    v.type_ = Type::Date;
    v.u_.d = oleDate;
    return v;
}

Value Value::object(std::shared_ptr<Object> o)
{
    Value v;
    new (&v.u_.o) std::shared_ptr<Object>(std::move(o));
    v.type_ = Type::Object;
    return v;
}

Value Value::nothing()
{
    return object(nullptr);
}

Value Value::array(std::shared_ptr<Array> a)
{
    Value v;
    new (&v.u_.a) std::shared_ptr<Array>(std::move(a));
    v.type_ = Type::Array;
    return v;
}

Value Value::byRef(Value* variable)
{
    Value v;
    v.type_ = Type::Ref;
    v.u_.ref = variable;
    return v;
}

bool Value::isNothing() const
{
    const Value& v = deref();
    return v.type_ == Type::Object && !v.u_.o;
}

} // namespace vbs
