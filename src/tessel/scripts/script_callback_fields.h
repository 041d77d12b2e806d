#pragma once
// ScriptCallbackFields: the numbers of the registration a JavaScript quote callback is for, by
// field code, in an array the script reads without leaving the engine. The host fills it before
// each callback (one call on the quote object for all fields, where each OVQuote.GetData through
// the engine's native-method dispatch costs about 2,900 instructions); the script's GetData of
// that registration reads an entry, and only what the array does not hold crosses to the object.
//
// The engine is given the array once, as an ArrayBuffer made from a QByteArray: the engine keeps
// the QByteArray's bytes as the buffer's own, so the host writes them in place between calls and
// no buffer is made per callback (making one costs about 3 us). That sharing is the engine's way,
// not a promise of its interface: the host checks it when the engine is made and, where a write
// does not show in the script, leaves the array unused and every read crosses.

#include <QByteArray>
#include <QJSValue>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tessel {

class ScriptCallbackFields {
public:
    static constexpr std::size_t kCodes = 512;
    // An entry the source did not write: every byte kNoneByte, so that clearing the array is a
    // memset (a number, about -1.9e-303, so that the script can compare with it). Any number may
    // be a field's value: one equal to this is read through the object, which answers the same.
    static constexpr unsigned char kNoneByte = 0x81;
    static constexpr double kNone = std::bit_cast<double>(std::uint64_t{0x8181818181818181});
    // Writes the numbers of hSym's fields by code and leaves the other entries; false when it
    // has none for hSym (the script then reads through the object, which tells it why).
    using Source = std::function<bool(std::int64_t hSym, std::span<double> values)>;

    ScriptCallbackFields() : bytes_(static_cast<qsizetype>(kCodes * sizeof(double)), '\0') {}

    // The buffer to hand the engine once.
    const QByteArray& buffer() const { return bytes_; }
    // Whether the engine reads what the host writes: `first` reads entry 0 in the script.
    bool checkShared(const std::function<QJSValue()>& first);
    // Clears the array and lets the source fill it for hSym; the handle the script compares
    // its argument with (hSym as a number), or NaN when the array holds nothing for it.
    double fill(const Source& source, std::int64_t hSym);

private:
    std::span<double> values();

    QByteArray bytes_;
    bool shared_ = false;
};

} // namespace tessel
