// The colour-and-font skins of the intensity and detail quote panels: the payload in a sound
// container, loaded by each panel as it loads it and drawn.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/intensity/intensity_engine.h"

TESSEL_FUZZ_TARGET(skin_panels)
{
    fuzz::setUp();
    const std::string path = fuzz::scratch() + "PanelSkin.dat";
    const std::u16string path16(path.begin(), path.end());
    if (!plotrix::ColFontFile::Save(path16, std::span<const std::uint8_t>(data, size)))
        return 0;
    {
        plotrix::IntensityEngine engine;
        engine.SetItems({701, 702}, {u"Alpha", u"Beta"}, {1.5, -2.5});
        if (engine.LoadColFont(path16)) {
            engine.setClient(QSize(480, 240));
            engine.Draw(false);
        }
    }
    {
        plotrix::DetailQuoteEngine engine;
        if (engine.LoadColFont(path16)) {
            engine.SetSize(320, 480);
            engine.Draw(false);
        }
    }
    return 0;
}
