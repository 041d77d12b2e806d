/*
 * Gives a test a fresh folder tree, starts a built program against it as a child process and
 * returns its exit code and captured output. The constructor lays out the folders and points the
 * test process at the same program folder and registry file, so writeConfig and registry setup
 * come before run, and treeOf and registryTree read the results afterwards. Those variables are
 * process-wide, so two homes should not be alive at once.
 */
#include "scratch_home.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The variables a run gets from the scratch home; everything else is the test's environment.
constexpr const char* kOwnVariables[] = {"TESSEL_PROGRAM_DIR", "TESSEL_REGISTRY_FILE", "XDG_DATA_HOME",
                                         "XDG_CACHE_HOME", "HOME", "TESSEL_RESTORIX_NOW"};

} // namespace

std::vector<std::string> RunResult::lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // Splits at '\n' only, so a '\r' stays on its line; "a\n\nb\n" gives "a", "" and "b", with no
    // extra entry for the final line end.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

ScratchHome::ScratchHome(const std::string& name)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    root_ = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / name;
    // Wipes what an earlier home of the same name left, since the destructor keeps the files on
    // disk.
    fs::remove_all(root_);
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "data");
    fs::create_directories(outside());
    writeBytes(outside() / "secret", "not to be touched");
    writeConfig("[Registry]\r\nDefPath=Inst\\\r\n");
    ::setenv("TESSEL_PROGRAM_DIR", (root_ / "program").c_str(), 1);
    ::setenv("TESSEL_REGISTRY_FILE", (root_ / "registry.dat").c_str(), 1);
}

ScratchHome::~ScratchHome()
{
    ::unsetenv("TESSEL_PROGRAM_DIR");
    ::unsetenv("TESSEL_REGISTRY_FILE");
}

void ScratchHome::writeConfig(const std::string& text) const
{
    writeBytes(root_ / "program/Config.ini", text);
}

RunResult ScratchHome::run(const std::vector<std::string>& args, std::int64_t now, const std::string& program) const
{
    const char* bin = std::getenv("TESSEL_BIN_DIR");
    const std::string path = std::string(bin ? bin : ".") + "/" + program;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool own = false;
        // The '=' makes this a whole-name match: HOME=/x is dropped but HOMEPATH=/x is kept.
        // Without the drop the child would get two entries for one name.
        for (const char* name : kOwnVariables)
            own = own || entry.rfind(std::string(name) + "=", 0) == 0;
        if (!own)
            env.push_back(entry);
    }
    env.push_back("TESSEL_PROGRAM_DIR=" + (root_ / "program").string());
    env.push_back("TESSEL_REGISTRY_FILE=" + (root_ / "registry.dat").string());
    env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
    env.push_back("HOME=" + root_.string());
    env.push_back("TESSEL_RESTORIX_NOW=" + std::to_string(now));

    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The pointers refer into env's strings, so env must be complete by now; a later push_back
    // could move them.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outFile = (root_ / "run.out").string();
    const std::string errFile = (root_ / "run.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes, a child with much output can't block while the parent sits in
    // waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    RunResult result;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << path;
    if (spawned != 0)
        return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal is reported as a shell does it: signal 9 gives 137. The default
    // of -1 is left for a failed spawn.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readBytes(outFile);
    result.err = readBytes(errFile);
    return result;
}

std::map<std::string, std::string> treeOf(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).string();
        // Links are tested first because is_directory follows them, and a link to a folder would
        // be listed as a folder.
        if (it->is_symlink())
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = readBytes(it->path());
    }
    return tree;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened reads as empty, so callers can't tell it from an empty one.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

RegistryTree registryTree(const std::u16string& key)
{
    RegistryTree tree;
    for (const platform::RegFileKey& k : platform::registry::collectTree(key)) {
        // Creates the entry even for a key without values, so empty keys show up in comparisons.
        auto& values = tree[k.path];
        for (const platform::RegValue& v : k.values)
            values[v.name] = {v.type, v.data};
    }
    return tree;
}
