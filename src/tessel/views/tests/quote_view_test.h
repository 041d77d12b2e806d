#pragma once
// The quote views run inside a real main frame logged in to the demo quote server. This fixture
// starts the server over a market of the given size and seed, registers the chart classes and
// the views once, logs in and attaches the quote documents.

#include "main_frame_fixture.h"

#include "penlet/linora_tool.h"
#include "platform/classtable.h"
#include "plotrix/control/plotrixctrl.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/register_views.h"
#include "universe.h"

#include "linora/lineinfo.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

// A file in the test's scratch folder, where the screenshots go.
inline QString scratch(const QString& name)
{
    return QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name;
}

// The record of a view's i-th shown line (its drawing tool's list 3).
template <class View>
const linora::LineHeader* shownLine(const View& view, std::uint32_t i)
{
    return reinterpret_cast<const linora::LineHeader*>(static_cast<std::intptr_t>(view.lines().GetInfo(i, 3)));
}

class QuoteViewTest : public MainFrameTest {
protected:
    QuoteViewTest(int stocks, std::uint32_t seed) : stocks_(stocks), seed_(seed) {}

    QStringList simArguments() const override
    {
        return {"--stocks", QString::number(stocks_), "--seed", QString::number(seed_)};
    }

    // Derived fixtures call this first and stop on a fatal failure.
    void SetUp() override
    {
        MainFrameTest::SetUp();
        static const bool registered = [] {
            plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
            penlet::RegisterPenletClasses(platform::ClassTable::process());
            tessel::RegisterQuoteViews(tessel::ViewTypeTable::process());
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(startFrame());
        ASSERT_TRUE(login());
        docs = tessel::QuoteDocuments::attach(*app, *frame);
    }
    // The views opened here go before the frame: a check that stopped a test early leaves its
    // view open, and a view outliving the frame's data centre would use it after it is gone.
    void TearDown() override
    {
        for (const QPointer<QWidget>& view : views_)
            delete view.data();
        views_.clear();
        MainFrameTest::TearDown();
    }

    // A view of the class in the frame, 900 x 420, initialised and shown (the quote window's
    // context unless one is given).
    template <class View>
    View* open(tessel::ViewContext context = {})
    {
        if (!context.app)
            context = docs->viewContext();
        auto* view = new View(frame, context);
        view->resize(900, 420);
        view->OnInitialUpdate();
        view->show();
        views_.emplace_back(view);
        return view;
    }
    // A commodity chosen in the window `from`, as the bus carries it.
    void sendSymbol(std::int64_t hInfo, platform::HWND from)
    {
        tessel::SymbolChangeRecord r{hInfo, 0};
        platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(from)), nullptr);
    }

    // A data centre notice, as the bus carries it.
    void sendNotice(std::int32_t main, std::int32_t sub, std::int64_t object)
    {
        tessel::QuoteNoticeRecord r{main, sub, object, 0};
        platform::BusEvent event{platform::BUS_QUOTENOTICE, sizeof r, &r};
        app->sendBusEvent(&event, 0, nullptr);
    }

    // The data centre's handle of a symbol of the demo market (0 before it is known).
    std::int64_t handleOf(const quotesim::USymbol& u)
    {
        std::int32_t index = 0;
        return frame->quote()->GetHInfo(std::uint16_t(u.exch), 0xFFFF, QString::fromLatin1(u.code).toStdU16String(),
                                        &index);
    }

private:
    const int stocks_;
    const std::uint32_t seed_;
    std::vector<QPointer<QWidget>> views_;

protected:
    quotesim::Universe market{{.seed = seed_, .stocks = stocks_}};
    tessel::QuoteDocuments* docs = nullptr;
};
