/*
 * Copies a body pair by pair, split at semicolons, and puts a fixed mask in place of the value
 * wherever the tag is on the secret list.
 */
#include "brokel/secrets.h"

#include <array>

namespace brokel {

namespace {
constexpr std::array<std::string_view, 1> kSecretTags = {"47"};
}

// "35=A;47=abc;" becomes "35=A;47=********;". The mask has one length for all values, so it does
// not show how long the secret was.
std::string maskBody(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t end = body.find(';', pos);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(pos, end - pos);
        const std::size_t eq = pair.find('=');
        bool secret = false;
        if (eq != std::string_view::npos)
            for (auto tag : kSecretTags) secret = secret || pair.substr(0, eq) == tag;
        if (secret) {
            out.append(pair.substr(0, eq + 1));
            out.append(kMask);
        } else {
            out.append(pair);
        }
        if (end < body.size()) out.push_back(';');
        pos = end + 1;
    }
    return out;
}

} // namespace brokel
