// The skin container every panel and chart pane keeps its colours and fonts in: its header,
// trailer and tail checked, its payload handed out.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "plotrix/common/colfontfile.h"

#include <cstdlib>

TESSEL_FUZZ_TARGET(skin_container)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("Skin.dat", data, size);
    plotrix::ColFontFile file;
    if (file.Load(std::u16string(path.begin(), path.end())) && file.Payload().size() > size)
        std::abort();
    return 0;
}
