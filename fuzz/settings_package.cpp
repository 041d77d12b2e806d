// The settings package (.osf) an import leaves for the next start: restored as the start
// restores it. The first byte picks the input's use: the package file as it is, or pairs of
// names and contents packed with this installation's key (so that restoring is reached). No
// file may land outside the data root but the registry's.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "tessel/shell/app_paths.h"
#include "tessel/shell/settings_package.h"

#include <cstdlib>
#include <filesystem>

TESSEL_FUZZ_TARGET(settings_package)
{
    fuzz::setUp();
    namespace fs = std::filesystem;
    const std::string home = fuzz::scratch() + "settings/";
    std::error_code ec;
    fs::remove_all(home, ec);
    const tessel::AppPaths paths =
        tessel::AppPaths::make(home + "program/tessel", home + "program/", home + "appdata/", u"Fuzz");
    fuzz::Input in(data, size);
    const std::string package = tessel::pendingPackagePath(paths);
    if (in.take<std::uint8_t>() % 2 == 0) {
        fuzz::writeFile(package.substr(fuzz::scratch().size()), in.rest());
    } else {
        tessel::SettingsManage items;
        while (!in.empty()) {
            const std::string_view name = in.piece();
            const std::string_view content = in.piece();
            items.AddItem(name.data(), int(name.size()));
            items.AddItem(content.data(), int(content.size()));
        }
        const std::u16string key = tessel::settingsPackageKey(paths.defPath);
        const std::u16string target(package.begin(), package.end());
        if (!items.SaveWithKey(target.c_str(), key.data(), int(key.size() * sizeof(char16_t))))
            return 0;
    }
    std::vector<std::string> failed;
    tessel::applyPendingPackage(paths, &failed);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home, ec))
        if (entry.is_regular_file() && entry.path().string().rfind(paths.dataRoot, 0) != 0)
            std::abort();
    return 0;
}
