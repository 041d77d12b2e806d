#pragma once
// A listing compared with a list kept beside the test. On a mismatch the listing is written to
// the test's scratch folder, from which a new list is copied by hand when the change is meant.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

// Compares `listing` with the kept list `file` (relative to the test's source folder).
inline ::testing::AssertionResult listingMatches(const std::string& listing, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string kept = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    if (kept == listing) return ::testing::AssertionSuccess();
    std::filesystem::path actual = file.filename();
    if (const char* scratch = std::getenv("TESSEL_TEST_SCRATCH")) actual = std::filesystem::path(scratch) / actual;
    std::filesystem::create_directories(actual.parent_path().empty() ? "." : actual.parent_path());
    std::ofstream(actual, std::ios::binary) << listing;
    return ::testing::AssertionFailure() << (in ? "the listing differs from " : "there is no kept list ") << file
                                         << "; it lists (also in " << actual << "):\n" << listing;
}

} // namespace platform::testing
