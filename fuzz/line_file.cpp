// The drawing-line file KLineDraw[W S].dat / TickDraw[W S].dat: loaded as a chart view's tool
// loads it (the frame, then every line against the library's tools), and the lines taken saved
// again.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "penlet/line_library.h"
#include "penlet/linora_tool.h"

#include <QCoreApplication>

#include <cstdlib>

TESSEL_FUZZ_TARGET(line_file)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("Quote/Config/KLineDraw[0-1].dat", data, size);
    // The line library lies beside the program.
    static const std::string library =
        QCoreApplication::applicationDirPath().toStdString() + "/" + penlet::LineLibrary::kFileName;
    // One tool lives as long as the process: the library stays loaded (its coverage counters
    // with it) while each input's tool comes and goes.
    static const penlet::LinoraTool keeper(library);
    penlet::LinoraTool tool(library);
    if (tool.GetLineCount(penlet::kToolList) != 9)
        std::abort();
    const bool loaded = tool.LoadFile(std::u16string(path.begin(), path.end()));
    if (!loaded && tool.GetLineCount(penlet::kAllLines) != 0)
        std::abort(); // a refused file loads nothing
    if (tool.GetLineCount(penlet::kAllLines) > 0) {
        const std::string again = fuzz::scratch() + "Quote/Config/KLineDraw[0-2].dat";
        if (!tool.SaveFile(std::u16string(again.begin(), again.end())))
            std::abort();
    }
    return 0;
}
