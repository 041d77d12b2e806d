#pragma once
// Source-code tools that edit C and C++ files in place, byte for byte:
//
// - AddLogToCodeFun inserts "<prefix><number><suffix>" right after the opening brace of every
//   function body (a "{" at brace depth 0 whose last significant character before it is ")").
// - AddStringLast inserts a text after the last place where a sequence of strings occurs.
//
// Before a file is changed it is copied into "Bak-AddLogToCodeFun/" or "Bak-AddStringLast/"
// beside it (replacing an older backup of the same name); the file itself is replaced whole, never
// left half-written. The _Path forms apply the tool to every file matching a wildcard pattern
// ("<folder>/*.cpp"), optionally in every sub-folder too (the backup folders excepted).

#include <functional>
#include <string>
#include <string_view>

// Told about every file handled: its path and the number of insertions made in it.
using CodeToolProgress = std::function<void(const char* path, int count)>;

inline constexpr const char* kAddLogBackupFolder = "Bak-AddLogToCodeFun";
inline constexpr const char* kAddStringBackupFolder = "Bak-AddStringLast";

// The lexer of AddLogToCodeFun over source: the text with the insertions, numbered from start + 1.
// *count receives the number of insertions.
std::string InsertFunctionLogs(std::string_view source, int start, std::string_view prefix,
                               std::string_view suffix, int* count);

// type is "C" or "C++" (any case); any other type changes nothing. The number of insertions.
int AddLogToCodeFun(const char* path, const char* type, int start, const char* prefix,
                    const char* suffix, const CodeToolProgress& progress);
// Numbers run on across all files: each file starts after the last number used before it.
int AddLogToCodeFunPath(const char* pattern, bool subFolders, const char* type, int start,
                        const char* prefix, const char* suffix, const CodeToolProgress& progress);

// Where text goes: just after strings[count-1], found from one character after strings[count-2],
// ... found from one character after the LAST occurrence of strings[0]. npos when any is missing.
size_t FindInsertionAfterLast(std::string_view content, const char* const* strings, int count);

// 1 when the file was changed, else 0 (a string missing: no change and no backup).
int AddStringLast(const char* path, const char* const* strings, int count, const char* text,
                  const CodeToolProgress& progress);
// The number of files changed.
int AddStringLastPath(const char* pattern, bool subFolders, const char* const* strings, int count,
                      const char* text, const CodeToolProgress& progress);
