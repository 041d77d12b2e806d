/*
 * Derives the report locations from the program path, the application-data folder and DefPath by
 * plain string work; only createReportFolders() touches the disk. Folder strings end in '/', so
 * later parts are simply appended. File names are composed in a ReportBuffer instead of a
 * std::string, which keeps that step free of allocation.
 */
#include "faultry/report_paths.h"

#include <filesystem>
#include <system_error>

namespace faultry {

void splitProgramPath(std::string_view programPath, std::string& folder, std::string& baseName)
{
    std::size_t slash = programPath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    folder = slash == std::string_view::npos ? std::string() : std::string(programPath.substr(0, slash + 1));
    // "/opt/app/tool.v2.bin" gives folder "/opt/app/" and base name "tool"; without a '.' the
    // whole name is kept.
    baseName = std::string(name.substr(0, name.find('.')));
}

std::string userDataFolder(std::string_view appData, std::string_view defPath, std::string_view baseName)
{
    std::string folder(appData);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += "Haldmere/";
    // DefPath must bring its own trailing separator: "Inst1\" with base name "crasher" ends as
    // "Inst1/crasher/", while "Inst1" would give "Inst1crasher/".
    for (char c : defPath)
        folder += c == '\\' ? '/' : c;
    folder += baseName;
    folder += '/';
    return folder;
}

ReportPaths makeReportPaths(std::string_view programPath, std::string_view appData, std::string_view defPath)
{
    ReportPaths paths;
    paths.programPath = std::string(programPath);
    splitProgramPath(programPath, paths.programFolder, paths.baseName);
    paths.dataFolder = userDataFolder(appData, defPath, paths.baseName);
    paths.reportsFolder = paths.dataFolder + "ErrorManage/";
    return paths;
}

void createReportFolders(const ReportPaths& paths)
{
    // Every missing level, the application-data folder itself included (a fresh account may
    // not have one yet).
    std::error_code ec;
    // The error code overload keeps a failure from throwing.
    std::filesystem::create_directories(paths.reportsFolder, ec);
}

void composeReportName(ReportBuffer& out, std::string_view folder, std::string_view module, std::string_view kind, std::uint64_t n)
{
    // Module "crasher.bin", kind "gz" and number 2 give "crasher.bin,gz,0000000000000002.KTE"
    // after the folder. A buffer that is too small cuts the name.
    out.add(folder).add(module).add(",").add(kind).add(",").hex(n, 16).add(".KTE");
}

} // namespace faultry
