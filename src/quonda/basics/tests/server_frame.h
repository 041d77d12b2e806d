#pragma once
// The basics frames a quote server sends, built byte by byte for the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace basicstest {

// FF, the frame's length, the exchange, any header text, the main and sub type, the body, FE.
inline std::vector<uint8_t> serverFrame(int exch, int mainType, int subType, const std::string& body,
                                        const std::string& text = {})
{
    std::vector<uint8_t> f{0xFF, 0, static_cast<uint8_t>(exch)};
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(static_cast<uint8_t>(mainType));
    f.push_back(static_cast<uint8_t>(subType));
    f.insert(f.end(), body.begin(), body.end());
    f.push_back(0xFE);
    f[1] = static_cast<uint8_t>(f.size());
    return f;
}

} // namespace basicstest
