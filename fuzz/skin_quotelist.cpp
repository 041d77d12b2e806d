// The quote list's skin: the payload (colours, background pairs, fonts) in a sound container,
// loaded as the panel loads it and drawn with columns over a panel.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/quotelist/quotelist_engine.h"

#include <QRect>

TESSEL_FUZZ_TARGET(skin_quotelist)
{
    fuzz::setUp();
    const std::string path = fuzz::scratch() + "QuoteListSkin.dat";
    const std::u16string path16(path.begin(), path.end());
    if (!plotrix::ColFontFile::Save(path16, std::span<const std::uint8_t>(data, size)))
        return 0;
    plotrix::QuoteListEngine engine;
    plotrix::_FIELDN column;
    plotrix::copyText(column.title, u"Last");
    column.fieldId = 4;
    column.changedFont = 1;
    engine.AddColumn(column);
    if (!engine.LoadColFont(path16))
        return 0;
    const QRect panel(0, 0, 640, 200);
    engine.Paint(&panel, false);
    engine.ZoomFonts(1);
    engine.Paint(&panel, false);
    return 0;
}
