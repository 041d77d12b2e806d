#pragma once
// A scratch folder of the test's own, emptied per call.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace plotrix::test {

inline std::filesystem::path scratchDir(const std::string& name)
{
    const char* root = std::getenv("TESSEL_TEST_SCRATCH");
    std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp/indicators_tests") / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace plotrix::test
