#pragma once
// What every fuzz target shares: the process's one application (offscreen), a scratch folder
// that stands in for the user's data, configuration and registry (a target never touches the
// real ones), and the input written as a file or cut into parts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Once per process: the offscreen QApplication, the scratch folder and the environment that
// points the program's folders into it (XDG data and config, registry file, program folder).
void setUp();

// Deletes the application (the replay test, after its last input: fonts and plugins go before
// leak checking).
void tearDown();

// The scratch folder, with a trailing '/'.
const std::string& scratch();

// Writes the bytes to scratch() + name (replacing it, folders made) and returns the path.
std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size);
std::string writeFile(const std::string& name, std::string_view bytes);

// Takes an input apart: fixed-size values from the front, then length-prefixed pieces, then the
// rest. Short inputs give zeros and empty pieces, never a read past the end.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    T take()
    {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_ - pos_);
        std::copy_n(data_ + pos_, n, reinterpret_cast<std::uint8_t*>(&value));
        pos_ += n;
        return value;
    }
    // A piece of up to 255 bytes (its length is the next byte).
    std::string_view piece() { return bytes(take<std::uint8_t>()); }
    std::string_view bytes(std::size_t n)
    {
        n = std::min(n, size_ - pos_);
        const std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }
    std::string_view rest() { return bytes(size_ - pos_); }
    bool empty() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace fuzz
