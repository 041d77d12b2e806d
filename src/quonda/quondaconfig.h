#pragma once
// Where the data centre keeps its files and what it keeps in the registry below
// QuondaOCX\LastLink: the last link (host, address in use, port, login record without the
// password) and the count of days with an accepted login.

#include "wardex/wardex.h"

#include "basic/langtext.h"

#include <cstdint>
#include <string>

namespace quonda {

struct QuondaPaths {
    std::string programFolder; // ends with '/'
    std::string baseName;      // the program's file name up to its first '.'
    std::u16string defPath;    // [Registry] DefPath of Config.ini beside the program
    std::string dataRoot;      // <application data>/Haldmere/<DefPath><base name>/
};

// The paths of this process; the levels of the data root are created.
QuondaPaths makeQuondaPaths();
// The data root from its parts: appData, "Haldmere/", DefPath unchanged ('\' as '/'), the
// base name and '/'.
std::string dataRootOf(const std::string& appData, const std::u16string& defPath, const std::string& baseName);
// The program's file name up to its first dot.
std::string baseNameOf(const std::string& programPath);

// Creates the data folders below the root: 0 all present, 1 some failed, 2 none present.
int CreateDataDirs(const std::string& dataRoot);

struct LastLink {
    std::u16string host;
    uint32_t port = 80;
    bool portStored = false;
};

// Reads the stored login record (password never stored: left empty) and host and port.
LastLink ReadLastLink(_LOGININFO& login);

// After an accepted login: stores the link and counts link days. Returns true when the count
// had passed 35, so the basics are to be fetched anew (LinkCount is then 0 and LastLinkTime
// keeps its old value).
bool SaveLastLink(const std::u16string& host, const std::string& addressInUse, uint32_t port,
                  const _LOGININFO& login);

// The operating system's version numbers and its version text.
struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    std::u16string text;
};
OsVersion osVersion();

// Writes the system and locale values below QuondaOCX\OsInfo when the stored language or
// version differs from the running ones (or is missing); true when they were written.
bool SaveOsInfo(KtLangText& lang, const OsVersion& os, std::u16string_view networkType);

} // namespace quonda
