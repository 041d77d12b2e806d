#pragma once
// A scratch home for runs of the built restorix: the program folder with its Config.ini, the
// data folder (its Haldmere/ is the company folder), the cache folder (its Haldmere/ is the
// mirror), the registry store, and a folder "outside" that no run may change. The test process
// uses the same registry store and Config.ini, so it can set up and read back what a run sees.

#include "platform/regfile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The lines of a stream, without their line ends.
    static std::vector<std::string> lines(const std::string& text);
};

class ScratchHome {
public:
    explicit ScratchHome(const std::string& name);
    ~ScratchHome();

    // Writes Config.ini beside the program.
    void writeConfig(const std::string& text) const;
    // Runs a program of the build folder (restorix unless named) with these arguments, at the
    // clock `now` (seconds since 1970); waits for it.
    RunResult run(const std::vector<std::string>& args, std::int64_t now, const std::string& program = "restorix") const;

    std::filesystem::path company() const { return root_ / "data/Haldmere"; }
    std::filesystem::path mirror() const { return root_ / "cache/Haldmere"; }
    std::filesystem::path outside() const { return root_ / "outside"; }
    std::filesystem::path root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Files below a folder (paths relative to it) with their bytes; links are listed with their
// target in place of bytes, folders with an empty content and a trailing '/'.
std::map<std::string, std::string> treeOf(const std::filesystem::path& folder);

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// The registry tree below a key: each key path with its values by name (type and bytes).
using RegistryTree = std::map<std::u16string, std::map<std::u16string, std::pair<uint32_t, std::vector<uint8_t>>>>;
RegistryTree registryTree(const std::u16string& key);
