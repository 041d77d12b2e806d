// The quote list's column file: read as the panel reads it, then the panel drawn with a row of
// quotes in both list layouts.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "plotrix/quotelist/quotelist_engine.h"

#include <QRect>

TESSEL_FUZZ_TARGET(quotelist_columns)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("Field.dat", data, size);
    plotrix::QuoteListEngine engine;
    if (!engine.LoadField(std::u16string(path.begin(), path.end())))
        return 0;
    plotrix::_SYMLISTA symbol{};
    engine.AddRow(&symbol, &symbol, 2, 100.0);
    const QRect panel(0, 0, 800, 300);
    engine.Paint(&panel, false);
    engine.sw.tLayout = true;
    engine.Paint(&panel, false);
    return 0;
}
