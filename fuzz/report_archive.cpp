// The problem report's archive: the order data folder packed as the report window packs it,
// with files whose names (and contents) come from the input, as a damaged or foreign folder
// can hold them; the multi-account file never goes in.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "ordaxis/report/zip_folder.h"

#include <filesystem>
#include <fstream>

TESSEL_FUZZ_TARGET(report_archive)
{
    fuzz::setUp();
    namespace fs = std::filesystem;
    const std::string folder = fuzz::scratch() + "report/Order";
    std::error_code ec;
    fs::remove_all(fuzz::scratch() + "report", ec);
    fs::create_directories(folder + "/Log", ec);
    fuzz::Input in(data, size);
    while (!in.empty()) {
        std::string name(in.piece());
        const std::string_view content = in.piece();
        // A name is one path component: no '/' or NUL, not "." or "..".
        std::erase(name, '/');
        std::erase(name, '\0');
        if (name.empty() || name == "." || name == ".." || name.size() > 255)
            continue;
        std::ofstream(folder + "/Log/" + name, std::ios::binary).write(content.data(), std::streamsize(content.size()));
    }
    ordaxis::ZipFolder(fuzz::scratch() + "report/report.zip", folder);
    return 0;
}
