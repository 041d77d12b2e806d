#pragma once
// The research window in a real main frame logged in to the demo quote server (its market as
// `make run` has it), the trading control's order object a recording one.

#include "main_frame_fixture.h"
#include "recording_com_order.h"

#include "penlet/linora_tool.h"
#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"
#include "tessel/child/quote_documents.h"
#include "tessel/researchwin/dlg_rsc_from.h"
#include "tessel/researchwin/info_windows.h"
#include "universe.h"

#include <QDir>
#include <QImage>

#include <memory>
#include <vector>

using namespace tessel;

class ResearchFixture : public MainFrameTest {
protected:
    // The market as `make run` serves it: its bars run up to today, as the analysis feed does,
    // and its time comes every 2 s as from a live server, so the link stays up through a quiet
    // market however slowly a test runs.
    QStringList simArguments() const override { return {"--market", "--today", "--time-every", "2"}; }

    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", "1028");
        MainFrameTest::SetUp();
        plugKept(info);
        static const bool registered = [] {
            plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
            penlet::RegisterPenletClasses(platform::ClassTable::process());
            return true;
        }();
        (void)registered;
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc != 4 && stocks.size() < 3)
                stocks.push_back(&u);
        ASSERT_EQ(stocks.size(), 3u);
    }
    void TearDown() override
    {
        window.reset();
        MainFrameTest::TearDown();
        qunsetenv("TESSEL_UI_LANGUAGE");
    }

    bool start(bool logIn = true)
    {
        if (!startFrame())
            return false;
        QuoteDocuments::attach(*app, *frame);
        // The window opens on "2330" of the main board when the market has it.
        const quotesim::USymbol* first = nullptr;
        for (const quotesim::USymbol& u : market.symbols())
            if (u.code == "2330" && u.exch == 1)
                first = &u;
        return !logIn || (login() && pump([this, first] {
                              initial = first ? handleOf(*first) : 0;
                              return handleOf(*stocks.back()) != 0 && (!first || initial != 0);
                          }));
    }
    // A window of its own over the frame's context, the trading control's order object recorded.
    Dlg_RscFrom& open(bool trading = true, platform::Dispatch* symbolAux = nullptr)
    {
        ViewContext context = FrameViewContext(*frame);
        context.tradingControl = trading;
        context.comOrder = trading ? &orders : nullptr;
        if (symbolAux)
            context.symbolAux = symbolAux;
        window = std::make_unique<Dlg_RscFrom>(context, frame);
        window->resize(1280, 760);
        window->show();
        return *window;
    }
    std::int64_t handleOf(const quotesim::USymbol& u)
    {
        std::int32_t index = 0;
        return frame->quote()->GetHInfo(std::uint16_t(u.exch), 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), &index);
    }
    QString code(std::size_t n) const { return QString::fromLatin1(stocks[n]->code); }
    int sel(int tab) const { return window->tab(tab)->GetCurSel(); }
    bool shows(int chart) const { return window->chart(chart)->isVisible(); }
    // The pixels of the colour in the image.
    static int countColour(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    // True once the K chart shows sell and buy circles.
    bool showsMarkers(QImage* shot = nullptr)
    {
        auto* kline = dynamic_cast<QWidget*>(window->chart(Dlg_RscFrom::IDC_KLINE)->control());
        const QImage image = kline ? kline->grab().toImage() : QImage();
        if (shot)
            *shot = image;
        return countColour(image, qRgb(102, 255, 102)) > 200 && countColour(image, qRgb(255, 102, 102)) > 200;
    }
    static void shoot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
        QDir().mkpath(folder);
        w->grab().save(folder + "/" + name);
    }

    const quotesim::Universe market{{}};
    std::vector<const quotesim::USymbol*> stocks;
    std::int64_t initial = 0;   // the commodity a new window shows
    RecordingComOrder orders;
    std::unique_ptr<Dlg_RscFrom> window;
    InfoWindows* info = nullptr;   // the feature that opens the window on command 50009
};
