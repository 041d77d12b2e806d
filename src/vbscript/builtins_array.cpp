// Array functions: Array, UBound, LBound, Split, Join and Filter.

#include "vbscript/builtin_support.h"
#include "vbscript/numtext.h"

namespace vbs::lib {

namespace {

Value fnArray(Runtime&, std::span<Value> a)
{
    std::vector<Value> values;
    values.reserve(a.size());
    for (const Value& v : a)
        values.push_back(v.copied());
    // With no arguments the result is an array of no elements, whose upper bound is -1.
    return Value::array(Array::fromValues(std::move(values)));
}

const Array& arrayArg(std::span<Value> a, size_t i)
{
    const Value& v = a[i].deref();
    if (!v.isArray() || !v.rawArray())
        raise(err::TypeMismatch);
    return *v.rawArray();
}

size_t dimensionArg(std::span<Value> a, size_t i)
{
    // Numbers below 1 are refused before the cast, which would turn a negative one into a huge
    // size_t; a number that is too large is left to Array::ubound and lbound.
    const int32_t d = intArg(a, i, 1);
    if (d < 1)
        raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(d);
}

Value fnUBound(Runtime&, std::span<Value> a)
{
    const Array& arr = arrayArg(a, 0);
    return Value(arr.ubound(dimensionArg(a, 1)));
}

Value fnLBound(Runtime&, std::span<Value> a)
{
    const Array& arr = arrayArg(a, 0);
    return Value(arr.lbound(dimensionArg(a, 1)));
}


Value fnSplit(Runtime& rt, std::span<Value> a)
{
    const Value expr = scalarArg(a, 0);
    if (expr.isNull() || scalarArg(a, 1).isNull())
        raise(err::InvalidNull);
    const std::u16string s = expr.toString();
    const std::u16string delimiter = given(a, 1) ? a[1].toString() : std::u16string(u" ");
    const int32_t limit = intArg(a, 2, -1);
    if (limit < -1)
        raise(err::InvalidCall);
    const bool textCompare = textCompareArg(a, 3);
    std::vector<Value> parts;
    // Decided only after every argument has been read, so a bad limit or compare mode raises even
    // for an empty text. The result has upper bound -1.
    if (s.empty() || limit == 0)
        return Value::array(Array::fromValues({}));
    // An empty delimiter cuts nothing: the whole text is the single element.
    if (delimiter.empty())
        return Value::array(Array::fromValues({Value(s)}));
    // Where the parts start, first: a text of more parts than an array may hold is refused
    // before any part is made.
    std::vector<size_t> cuts;
    const auto poll = [&] { rt.checkStop(); };
    // A limit of n allows n - 1 cuts, and what remains stays whole in the last part:
    // Split("a,b,c", ",", 2) cuts once, at 1, and gives "a" and "b,c". A limit of -1 cuts
    // everywhere.
    for (size_t pos = 0; limit < 0 || static_cast<int32_t>(cuts.size()) < limit - 1;) {
        const size_t at = findText(s, delimiter, pos, textCompare, poll);
        if (at == std::u16string::npos)
            break;
        // With this cut added there would be cuts.size() + 2 parts, one more than the number of
        // cuts.
        if (cuts.size() + 1 >= kMaxArrayElements)
            raise(err::OutOfMemory);
        cuts.push_back(at);
        pos = at + delimiter.size();
    }
    parts.reserve(cuts.size() + 1);
    size_t pos = 0;
    // For "a,b,c" the cuts are 1 and 3: the loop takes "a" and "b", and the text from 4 on is the
    // last part. A delimiter at the very end leaves an empty last part.
    for (size_t at : cuts) {
        parts.emplace_back(s.substr(pos, at - pos));
        pos = at + delimiter.size();
    }
    parts.emplace_back(s.substr(pos));
    return Value::array(Array::fromValues(std::move(parts)));
}

const Array& oneDimension(std::span<Value> a)
{
    const Array& arr = arrayArg(a, 0);
    // An array that has no dimensions yet passes too; it has no elements, so Join gives "" and
    // Filter an empty array.
    if (arr.dimensions() > 1)
        raise(err::SubscriptOutOfRange);
    return arr;
}

Value fnJoin(Runtime& rt, std::span<Value> a)
{
    const Array& arr = oneDimension(a);
    if (scalarArg(a, 1).isNull())
        raise(err::InvalidNull);
    const std::u16string delimiter = given(a, 1) ? a[1].toString() : std::u16string(u" ");
    std::u16string out;
    bool first = true;
    for (const Value& e : arr.elements()) {
        rt.checkStop();
        // A string element's characters are read in place: no copy of a long one.
        const Value v = e.scalar();
        // Declared outside the expression below because part may view its characters, which must
        // live until the append. A Null element joins as empty text.
        std::u16string converted;
        const std::u16string_view part = v.isString() ? std::u16string_view(v.rawString())
                                         : v.isNull()  ? std::u16string_view()
                                                       : std::u16string_view(converted = v.toString());
        // Checked before the append, so the length is tested before out grows; the delimiter
        // counts only from the second element on.
        checkStringLength(out.size() + (first ? 0 : delimiter.size()) + part.size());
        if (!first)
            out += delimiter;
        first = false;
        out += part;
    }
    return Value(std::move(out));
}

Value fnFilter(Runtime& rt, std::span<Value> a)
{
    const Array& arr = oneDimension(a);
    const Value what = scalarArg(a, 1);
    if (what.isNull())
        raise(err::InvalidNull);
    const std::u16string w = what.toString();
    const bool include = !given(a, 2) || a[2].toBool();
    const bool textCompare = textCompareArg(a, 3);
    std::vector<Value> kept;
    for (const Value& e : arr.elements()) {
        const Value v = e.scalar();
        // Unlike Join, which takes a Null element as empty text, Filter raises on one.
        if (v.isNull())
            raise(err::InvalidNull);
        std::u16string s = v.toString();
        rt.checkStop();
        const bool hit = findText(s, w, 0, textCompare, [&] { rt.checkStop(); }) != std::u16string::npos;
        // With include False the test keeps the elements that do not contain the text. If none is
        // kept, the result has upper bound -1.
        if (hit == include)
            kept.emplace_back(std::move(s));
    }
    return Value::array(Array::fromValues(std::move(kept)));
}

// The functions index their required arguments without looking at the count, so they rely on the
// minimum given here; optional ones go through given().
constexpr Builtin kArrayBuiltins[] = {
    {u"Array", 0, 1000000, fnArray},
    {u"Filter", 2, 4, fnFilter},
    {u"Join", 1, 2, fnJoin},
    {u"LBound", 1, 2, fnLBound},
    {u"Split", 1, 4, fnSplit},
    {u"UBound", 1, 2, fnUBound},
};

} // namespace

std::span<const Builtin> arrayBuiltins()
{
    return kArrayBuiltins;
}

} // namespace vbs::lib
