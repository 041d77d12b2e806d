/*
 * Works out where the program and its data live and creates the data folders on the way. init()
 * gathers this process's parts, with DefPath read from Config.ini, and hands them to make(), which
 * does all the joining. The folders are made from the top down, since each mkdir adds a single
 * level.
 */
#include "tessel/shell/app_paths.h"

#include "basic/ktregistry.h"
#include "platform/appdata.h"
#include "platform/profile.h"
#include "platform/programdir.h"

#include <QString>

#include <sys/stat.h>

namespace tessel {

namespace {

constexpr size_t kDefPathBuffer = 50;

std::string utf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// The result is ignored: a folder that already exists is the usual case, and other failures are
// not reported either.
void makeFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
}

} // namespace

AppPaths AppPaths::init()
{
    const std::u16string defPath =
        platform::profile::readString(KtRegistry::ConfigIniPath(), u"Registry", u"DefPath", u"", kDefPathBuffer);
    return make(platform::programFilePath(), platform::programFolder(), platform::appDataFolder(), defPath);
}

AppPaths AppPaths::make(const std::string& programPath, const std::string& programFolder,
                        const std::string& appData, const std::u16string& defPath)
{
    AppPaths p;
    p.programPath = programPath;
    p.programFolder = programFolder;
    if (p.programFolder.empty() || p.programFolder.back() != '/')
        p.programFolder += '/';
    const std::size_t slash = programPath.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // Cuts at the first dot, not the last: "/opt/x/prog.a.bin" gives "prog".
    p.programName = fileName.substr(0, fileName.find('.'));
    p.defPath = defPath;

    std::string root = appData;
    if (root.empty() || root.back() != '/')
        root += '/';
    root += "Haldmere/";
    makeFolder(root);
    if (!defPath.empty()) {
        // Appended unchanged: no separator is added after it. Each level inside it is created.
        for (char c : utf8(defPath)) {
            // Splitting the UTF-8 bytes is sound because no byte of a multi-byte character equals
            // '/' or '\'. "A\B\" creates "A", then "A/B", and leaves the root ending in '/'.
            if (c == '\\' || c == '/') {
                makeFolder(root);
                root += '/';
            } else {
                root += c;
            }
        }
        makeFolder(root);
    }
    // Joined directly to DefPath: after "A\" the program "prog" gets "A/prog/", but after "A" it
    // gets "Aprog/".
    root += p.programName;
    root += '/';
    makeFolder(root);
    p.dataRoot = root;
    p.apConfigPath = root + "Quote/Config/ApConfig.ini";
    return p;
}

} // namespace tessel
