/*
 * Looks up one value in an INI-style file by streaming it line by line and stopping at the first
 * match. Nothing is kept between calls, so the next lookup sees a change on disk. Names read from
 * the file are trimmed before the case-blind compare, but the names passed in are not, so they
 * must come without outer blanks.
 */
#include "brokel/profile.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace brokel {

namespace {

std::string trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string readProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& fallback, std::size_t maxLength) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fallback;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        const std::string text = trim(line);
        if (!text.empty() && text.front() == '[') {
            const auto close = text.find(']');
            // A header without ']' ends the current section. "[ Main ] x" gives "Main", and a
            // later section of the same name is searched as well.
            inSection = close != std::string::npos && sameName(trim(text.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        const auto eq = text.find('=');
        if (eq == std::string::npos || !sameName(trim(text.substr(0, eq)), key)) continue;
        std::string value = trim(text.substr(eq + 1));
        if (value.size() > maxLength) value.resize(maxLength);
        // The first matching key decides: if its value is empty the fallback is returned, not cut
        // to maxLength, and no later line is tried.
        return value.empty() ? fallback : value;
    }
    return fallback;
}

} // namespace brokel
