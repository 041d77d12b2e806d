#pragma once
// Secrets never leave the library in the clear: every trace, debug event and log line of a body
// or of login arguments goes through these.

#include <string>
#include <string_view>

namespace brokel {

inline constexpr std::string_view kMask = "********";

// A copy of a tag=value; body with the values of secret tags (47, the password) masked.
std::string maskBody(std::string_view body);

} // namespace brokel
