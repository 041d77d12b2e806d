#include "fuzz_support.h"

#include "fuzz_target.h"

#include <QApplication>
#include <QDir>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

std::string& scratchFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

void setUp()
{
    if (!scratchFolder().empty())
        return;
    // The replay test runs in its own scratch folder; a fuzzing run makes one in the temporary
    // folder, removed at exit.
    std::string root;
    if (const char* test = std::getenv("TESSEL_TEST_SCRATCH"); test && *test) {
        root = std::string(test) + "/fuzz";
        std::filesystem::create_directories(root);
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        static const std::string removeAtExit = root;
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(removeAtExit, ec); });
    }
    scratchFolder() = root + "/";
    const std::string program = scratchFolder() + "program";
    std::filesystem::create_directories(program);
    std::ofstream(program + "/Config.ini") << "[MenuInfo]\nType=\n";
    // Libraries the program loads by file name from its folder (the quote codec, the log
    // library) are those built beside this program.
    std::error_code ec;
    const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // They stay loaded for the whole run: the fuzzer keeps the coverage counters of every
    // instrumented library it saw, and one unloaded when a control goes would leave it counters
    // that are no longer there.
    for (const char* library : {"libWardex.so", "libLogrell.so"}) {
        if (std::filesystem::exists(built / library, ec)) {
            std::filesystem::create_symlink(built / library, program + "/" + library, ec);
            dlopen((program + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_DATA_HOME", (scratchFolder() + "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratchFolder() + "config").c_str(), 1);
    setenv("HOME", scratchFolder().c_str(), 1);
    setenv("TESSEL_REGISTRY_FILE", (scratchFolder() + "registry.dat").c_str(), 1);
    setenv("TESSEL_PROGRAM_DIR", program.c_str(), 1);
    // No keyring: secrets stay in memory, nothing waits for a session bus.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tessel_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

void tearDown()
{
    delete QCoreApplication::instance();
}

const std::string& scratch()
{
    return scratchFolder();
}

std::string writeFile(const std::string& name, std::string_view bytes)
{
    const std::filesystem::path path = scratchFolder() + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path.string();
}

std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    return writeFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

} // namespace fuzz

#ifdef TESSEL_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}
#endif
