#pragma once
// Where the program and the user's data live.
//
// The data root is the application-data folder (the XDG data folder here), "Haldmere/", DefPath
// from Config.ini beside the program appended unchanged (it carries its own trailing separator;
// '\' in it counts as '/'), then the program name and '/'. Each level is created in turn.

#include <string>

namespace tessel {

struct AppPaths {
    std::string programPath;    // full path of the program file
    std::string programFolder;  // ends with '/'
    std::string programName;    // the program's file name up to its first '.'
    std::u16string defPath;     // [Registry] DefPath of Config.ini, at most 49 characters
    std::string dataRoot;       // ends with '/'
    std::string apConfigPath;   // data root + "Quote/Config/ApConfig.ini"

    // Builds the paths of this process and creates the folders of the data root.
    static AppPaths init();
    // The same from given parts (the folders are created too).
    static AppPaths make(const std::string& programPath, const std::string& programFolder,
                         const std::string& appData, const std::u16string& defPath);
};

} // namespace tessel
