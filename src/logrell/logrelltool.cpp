// logrell-tool: the source-code log-insertion tools on the command line.
//
//   logrell-tool add-log [-r] TYPE START PREFIX SUFFIX PATTERN
//       inserts PREFIX<n>SUFFIX after the opening brace of every function body of the files
//       matching PATTERN (e.g. "src/*.cpp"), n from START + 1; TYPE is C or C++.
//   logrell-tool add-after [-r] TEXT PATTERN STRING...
//       inserts TEXT after the last occurrence of the sequence STRING... in each matching file.
//
// -r walks the sub-folders too. Every changed file is first copied into a backup folder beside it.
// Prints one line per file handled and the total; exit status 0, or 2 for a usage error.

#include "logrell/codetools.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: logrell-tool add-log [-r] TYPE START PREFIX SUFFIX PATTERN\n"
                 "       logrell-tool add-after [-r] TEXT PATTERN STRING...\n");
    return 2;
}

bool ParseInt(const char* text, int* value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < -1000000000L || parsed > 1000000000L)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage();
    const std::string command = args.front();
    args.erase(args.begin());
    bool subFolders = false;
    if (!args.empty() && std::string(args.front()) == "-r") {
        subFolders = true;
        args.erase(args.begin());
    }
    const CodeToolProgress progress = [](const char* path, int count) {
        std::printf("%s: %d\n", path, count);
    };

    int total = 0;
    if (command == "add-log") {
        int start = 0;
        if (args.size() != 5 || !ParseInt(args[1], &start))
            return Usage();
        total = AddLogToCodeFunPath(args[4], subFolders, args[0], start, args[2], args[3], progress);
    } else if (command == "add-after") {
        if (args.size() < 3)
            return Usage();
        const std::vector<const char*> strings(args.begin() + 2, args.end());
        total = AddStringLastPath(args[1], subFolders, strings.data(),
                                  static_cast<int>(strings.size()), args[0], progress);
    } else {
        return Usage();
    }
    std::printf("total: %d\n", total);
    return 0;
}
