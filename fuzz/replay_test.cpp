// Every input a fuzz target once failed on stays in regressions/<target>/ and is fed to the
// target's entry function again here, built with the normal toolchain and its sanitizers, as
// are the sound inputs the targets start from (seeds/<target>/) and the empty input. A fault in
// a loader shows as a sanitizer report or an abort.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, fuzz::Entry>& targets()
{
    static std::map<std::string, fuzz::Entry> all;
    return all;
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The application goes after the last test, before leak checking.
class ReplayEnvironment : public ::testing::Environment {
public:
    void TearDown() override { fuzz::tearDown(); }
};
[[maybe_unused]] static ::testing::Environment* const replayEnvironment =
    ::testing::AddGlobalTestEnvironment(new ReplayEnvironment);

bool fuzz::registerTarget(const char* name, Entry entry)
{
    targets()[name] = entry;
    return true;
}

TEST(FuzzReplay, EveryTargetTakesTheEmptyInput)
{
    fuzz::setUp();
    ASSERT_FALSE(targets().empty());
    for (const auto& [name, entry] : targets()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entry(nullptr, 0), 0);
    }
}

TEST(FuzzReplay, EverySavedInputIsTakenWithoutAFault)
{
    fuzz::setUp();
    namespace fs = std::filesystem;
    int replayed = 0;
    for (const char* kind : {"regressions", "seeds"}) {
        for (const fs::directory_entry& folder : fs::directory_iterator(fs::path(TESSEL_FUZZ_INPUTS) / kind)) {
            const std::string name = folder.path().filename().string();
            const auto target = targets().find(name);
            ASSERT_NE(target, targets().end()) << kind << "/" << name << " names no fuzz target";
            for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
                SCOPED_TRACE(file.path().string());
                const std::vector<std::uint8_t> bytes = bytesOf(file.path());
                EXPECT_EQ(target->second(bytes.data(), bytes.size()), 0);
                ++replayed;
            }
        }
    }
    EXPECT_GT(replayed, 0);
}
