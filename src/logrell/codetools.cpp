/*
 * Edits source files in place, either numbering function bodies with an inserted text or adding a
 * text after a sequence of strings. Each tool reads the whole file, works out the new content in
 * memory, copies the old file into a backup folder and only then swaps the new one in. The path
 * forms find the files through one recursive walk, which hands each file the sum of the results so
 * far. The pure text steps, InsertFunctionLogs and FindInsertionAfterLast, touch no files.
 */
#include "logrell/codetools.h"

#include <fnmatch.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An empty optional means the file could not be read, while an empty string is a file without
// content. Binary mode keeps line endings as they are.
std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Replaces the file with bytes through a temporary file beside it, keeping its permissions.
bool ReplaceFile(const fs::path& path, const std::string& bytes)
{
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the target in a single step.
    fs::path temp = path;
    temp += ".tmp-logrell";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The flush brings out write errors, such as a full disk, while the original is still
        // untouched.
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::permissions(temp, fs::status(path, ec).permissions(), ec);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Copies path into folderName beside it; false when that fails.
bool BackUp(const fs::path& path, const char* folderName)
{
    std::error_code ec;
    const fs::path folder = path.parent_path() / folderName;
    // An existing folder makes this return false without setting ec, so the error code is tested
    // and not the result.
    fs::create_directory(folder, ec);
    if (ec)
        return false;
    return fs::copy_file(path, folder / path.filename(), fs::copy_options::overwrite_existing, ec);
}

bool IsCodeType(const char* type)
{
    return type && (strcasecmp(type, "C++") == 0 || strcasecmp(type, "C") == 0);
}

bool IsBackupFolder(const std::string& name)
{
    return name == kAddLogBackupFolder || name == kAddStringBackupFolder;
}

// Runs oneFile(path, numbersUsedSoFar) on every file that pattern matches, sub-folders first when
// asked, in name order, and returns the sum of the results.
int WalkPattern(const std::string& pattern, bool subFolders,
                const std::function<int(const std::string&, int)>& oneFile, int usedBefore)
{
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    const std::string filePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);

    // All names are collected before the first file is edited, because editing creates backup
    // folders and temporary files in the very directory being listed. Sorting then fixes the
    // order, which a directory iterator leaves open.
    std::vector<std::string> directories;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code statusEc;
        // Links to directories are not followed, so a link back to a parent cannot make the walk
        // endless. The branch below leaves them out as well.
        if (it->is_directory(statusEc) && !it->is_symlink(statusEc)) {
            // The tools' own backup folders hold copies, not sources to edit.
            if (!IsBackupFolder(name))
                directories.push_back(name);
        } else if (!it->is_directory(statusEc)
                   && fnmatch(filePattern.c_str(), name.c_str(), 0) == 0) {
            files.push_back(name);
        }
    }
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());

    int total = 0;
    if (subFolders) {
        // Each sub-folder receives the same file pattern and the count reached so far. If the
        // sub-folders used 3 numbers, the first file here is told 3.
        for (const std::string& name : directories)
            total += WalkPattern(folder + name + "/" + filePattern, true, oneFile, usedBefore + total);
    }
    for (const std::string& name : files)
        total += oneFile(folder + name, usedBefore + total);
    return total;
}

} // namespace

// Copies the source one character at a time through a small state machine, adding the text after
// each matching brace. Braces inside comments are neither counted nor matched.
std::string InsertFunctionLogs(std::string_view source, int start, std::string_view prefix,
                               std::string_view suffix, int* count)
{
    enum class State { Code, LineComment, BlockComment };
    State state = State::Code;
    int depth = 0;
    // White space and line comments leave it alone, so a brace on the line after "f() // note"
    // still matches.
    char last = 0; // the last significant character read in code
    int inserted = 0;
    std::string out;
    out.reserve(source.size());
    const size_t n = source.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = source[i];
        const char next = i + 1 < n ? source[i + 1] : '\0';
        out.push_back(c);
        switch (state) {
        case State::LineComment:
            if (c == '\n')
                state = State::Code;
            break;
        case State::BlockComment:
            // The "*" of "*/" counts as significant; the "/" is then read as code.
            if (c == '*' && next == '/') {
                last = '*';
                state = State::Code;
            }
            break;
        case State::Code:
            if (c == '/' && (next == '/' || next == '*')) {
                out.push_back(next);
                ++i;
                state = next == '/' ? State::LineComment : State::BlockComment;
            } else if (c == '{') {
                // "int f() {" matches, but "struct S {" does not, as its last character is "S". An
                // "if (x) {" inside a body is at depth 1 and is passed over.
                if (depth == 0 && last == ')') {
                    ++inserted;
                    out.append(prefix);
                    // The counter has already been raised, so with start 10 the first number is
                    // 11.
                    out.append(std::to_string(start + inserted));
                    out.append(suffix);
                }
                ++depth;
                last = c;
            } else if (c == '}') {
                --depth;
                last = c;
            } else if (c >= 0x21 && c <= 0x7E) {
                // Only printable ASCII without the space gets here, so the bytes of multi-byte
                // characters do not replace the remembered one.
                last = c;
            }
            break;
        }
    }
    *count = inserted;
    return out;
}

int AddLogToCodeFun(const char* path, const char* type, int start, const char* prefix,
                    const char* suffix, const CodeToolProgress& progress)
{
    if (!path)
        return 0;
    const bool code = IsCodeType(type);
    const std::optional<std::string> source = ReadWholeFile(path);
    if (!source) {
        // A file that cannot be read is still reported, with a count of 0, provided the type is a
        // valid one.
        if (code && progress)
            progress(path, 0);
        return 0;
    }
    // Checked before the backup is made, so that a wrong type leaves an older backup alone.
    if (!code)
        return 0;
    // The backup is made before the insertions are counted, so a file with no match gets one too.
    // An empty file has nothing to save.
    if (!source->empty() && !BackUp(path, kAddLogBackupFolder))
        return 0;
    int count = 0;
    const std::string output =
        InsertFunctionLogs(*source, start, prefix ? prefix : "", suffix ? suffix : "", &count);
    // With no insertions the file is not rewritten.
    if (count > 0 && !ReplaceFile(path, output))
        return 0;
    if (progress)
        progress(path, count);
    return count;
}

int AddLogToCodeFunPath(const char* pattern, bool subFolders, const char* type, int start,
                        const char* prefix, const char* suffix, const CodeToolProgress& progress)
{
    if (!pattern)
        return 0;
    // With start 100 and 3 insertions in the first file, that file gets 101 to 103 and the next
    // one begins at 104.
    return WalkPattern(pattern, subFolders, [&](const std::string& path, int usedBefore) {
        return AddLogToCodeFun(path.c_str(), type, start + usedBefore, prefix, suffix, progress);
    }, 0);
}

// In "a b a b c" with the strings "a" and "b", the last "a" is at 4 and the next "b" at 6, so the
// result is 7.
size_t FindInsertionAfterLast(std::string_view content, const char* const* strings, int count)
{
    if (!strings || count < 1 || !strings[0])
        return std::string_view::npos;
    size_t at = content.rfind(strings[0]);
    size_t length = std::char_traits<char>::length(strings[0]);
    for (int k = 1; k < count && at != std::string_view::npos; ++k) {
        if (!strings[k])
            return std::string_view::npos;
        // The search resumes one character after the start of the previous match, so matches may
        // overlap: in "aab", "aa" at 0 is followed by "ab" at 1.
        at = content.find(strings[k], at + 1);
        length = std::char_traits<char>::length(strings[k]);
    }
    return at == std::string_view::npos ? at : at + length;
}

int AddStringLast(const char* path, const char* const* strings, int count, const char* text,
                  const CodeToolProgress& progress)
{
    if (!path || count < 1)
        return 0;
    // The file must be open to both reading and writing.
    if (access(path, R_OK | W_OK) != 0)
        return 0;
    const std::optional<std::string> content = ReadWholeFile(path);
    if (!content)
        return 0;
    // Searched before the backup is made, so a missing string leaves an older backup untouched.
    const size_t at = FindInsertionAfterLast(*content, strings, count);
    if (at == std::string_view::npos)
        return 0;
    std::string output = *content;
    output.insert(at, text ? text : "");
    // The order matters: the file is replaced only once its backup has succeeded.
    if (!BackUp(path, kAddStringBackupFolder) || !ReplaceFile(path, output))
        return 0;
    if (progress)
        progress(path, 1);
    return 1;
}

int AddStringLastPath(const char* pattern, bool subFolders, const char* const* strings, int count,
                      const char* text, const CodeToolProgress& progress)
{
    if (!pattern)
        return 0;
    // The running count is ignored, since nothing is numbered here. Each changed file returns 1,
    // so the sum is the number of files changed.
    return WalkPattern(pattern, subFolders, [&](const std::string& path, int) {
        return AddStringLast(path.c_str(), strings, count, text, progress);
    }, 0);
}
