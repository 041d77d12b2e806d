// The windows the other walks leave, in the edition that has the risk windows: the market pages
// with what the demo information server puts in them, the option selector the market toolbar
// fills, the risk window and the buy/sell radar with their menus and the commodity search, a
// chart's risk light, and the skin editors of the quote panes and charts; each read in English
// and both Chinese interfaces through the shared caption check, a page's own text too.
#include "ways_in_fixture.h"

#include "basic/ktregistry.h"
#include "basic/tests/caption_check.h"
#include "newspages.h"
#include "newsserver.h"
#include "platform/logfont.h"
#include "platform/tests/wait.h"
#include "platform/timerclock.h"
#include "platform/webengine/web_engine_browser.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"
#include "plotrix/skinedit/edit_skin_dlg.h"
#include "plotrix/skinedit/input_dlg.h"
#include "riskservice.h"
#include "tessel/frame/market_pages.h"
#include "tessel/frame/menu_table.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/riskwin/dlg_bs_radar.h"
#include "tessel/riskwin/dlg_risk.h"
#include "tessel/riskwin/risk_and_radar.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/tech/tech_frame.h"
#include "tessel/views/kline_view.h"

#include <QApplication>
#include <QHostAddress>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <string>

using namespace tessel;

namespace {

// The page engine's settings precede the application, which the frame tests' environment makes.
const bool kEnginePrepared = (platform::prepareWebEngine(), true);

// The market pages the walk opens: the sectors and the first ranking from their menus, the
// indicator screening from the information menu, the news index and the global indices, which
// only toolbar buttons carry, and the financial query and the risk review, which only the
// edition's market toolbar carries.
struct PageOpener {
    int command;
    std::optional<MenuPlace> menu;   // none: a toolbar button's command
};
const PageOpener kPages[] = {
    {ID_SECTORS, MenuPlace::Distribution},        {ID_RANKING_FIRST, MenuPlace::Ranking},
    {ID_INDICATOR_SCREENING, MenuPlace::Information}, {ID_NEWS_INDEX, std::nullopt},
    {ID_GLOBAL_INDEX, std::nullopt},              {ID_FINANCIAL_QUERY, std::nullopt},
    {ID_RISK_REVIEW, std::nullopt},
};
// The market toolbar's two buttons that fill the list bar's option selector with the futures.
constexpr int kOptionSets[] = {ID_OPTSET_FUTURES, ID_OPTSET_FUTURES_T1};

class MoreWalkTest : public WaysInTest {
protected:
    // The demo quote server with its generated market, as `make run` starts it.
    QStringList simArguments() const override { return {"--market", "--today", "--market-day", "--session"}; }
    void SetUp() override
    {
        ASSERT_TRUE(kEnginePrepared);
        WaysInTest::SetUp();
        // The program's windows run on real timers: the wait dialog a layout shows follows the
        // data centre's send queue inside its own loop, and that queue drains on one.
        platform::TimerClock::setProcessDefault(nullptr);
        platform::useWebEngine();
        writeConfigIni("[MenuInfo]\r\nType=ZQ-Prime\r\n");
        // The demo information server of the same market, which is the risk service too.
        pages = std::make_unique<newssim::NewsPages>(market);
        risk = std::make_unique<newssim::RiskService>(market);
        server = std::make_unique<newssim::NewsServer>(*pages, risk.get());
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
        const std::u16string base = QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort()).toStdU16String();
        KtRegistry link(u"Tessel\\Link");
        for (const char16_t* host : {u"InfoHost", u"AppInfoHost", u"RiskHost"})
            link.WriteString(host, base.c_str());
        moreFeatures = {[this](FeatureHost& host) -> std::unique_ptr<Feature> {
            auto feature = std::make_unique<RiskAndRadar>(host);
            riskFeature = feature.get();
            return feature;
        }};
    }
    void TearDown() override
    {
        WaysInTest::TearDown();
        server.reset();
        platform::setWebBrowserFactory(nullptr);
    }

    // A page comes from the web engine's own processes, which a machine loaded with other test
    // programs starves before anything else: beside five more walks and sixteen busy loops (load
    // about 50 on 8 cores) a first page took more than the usual 30 s to come, while the window
    // waiting for it had long been shown with its caption.
    static constexpr int kPageWaitMs = 4 * platform::testing::kPatienceMs;

    // The shown web window the command filled, once its engine has loaded the command's page
    // (the demo server titles a page by its name in the page's language, not by its address).
    // The command opens or reuses its window at once, so the load is watched before it can end.
    CWebDlg* pageOf(int command)
    {
        const MarketPage* page = FindMarketPage(command);
        CWebDlg* shown = nullptr;
        bool loaded = false;
        QObject watch;
        pump([&] {
            if (shown)
                return loaded;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* web = dynamic_cast<CWebDlg*>(w); web && web->isVisible() && web->filledBy() == command)
                    if (auto* view = web->findChild<QWebEngineView*>()) {
                        shown = web;
                        QObject::connect(view->page(), &QWebEnginePage::loadingChanged, &watch, [&](const QWebEngineLoadingInfo& info) {
                            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                                info.url().toString().contains(QLatin1String(page->before)))
                                loaded = true;
                        });
                    }
            return false;
        }, kPageWaitMs);
        return loaded ? shown : nullptr;
    }
    // The text the page shows, once it shows one.
    QString pageText(CWebDlg& web)
    {
        auto* view = web.findChild<QWebEngineView*>();
        if (!view)
            return QString();
        QString text;
        pump([&] {
            // Shared with the answer, which may come after a wait that gave up.
            auto answer = std::make_shared<std::optional<QString>>();
            view->page()->toPlainText([answer](const QString& t) { *answer = t; });
            pump([&] { return answer->has_value(); }, kPageWaitMs);
            text = answer->value_or(QString());
            return !text.trimmed().isEmpty();
        }, kPageWaitMs);
        return text;
    }
    // A market page: the window's captions, and the page's text through the shared page check
    // (in English no Chinese but the commodities' names, in Chinese no English words), and in
    // Chinese some Chinese.
    void lookAtPage(CaptionWalk& walk, const PageOpener& page)
    {
        const std::string opener = "page-" + std::to_string(page.command);
        if (!page.menu) {
            frame->OnCommand(page.command);
        } else {
            QAction* item = itemIn(frame->menuAt(*page.menu), page.command);
            ASSERT_NE(item, nullptr) << opener;
            item->trigger();
        }
        CWebDlg* web = pageOf(page.command);
        ASSERT_NE(web, nullptr) << opener;
        const QString text = pageText(*web);
        EXPECT_FALSE(text.trimmed().isEmpty()) << opener;
        platform::testing::pumpFor(300);   // the engine paints the page a moment after its document is there
        walk.lookAtPage(*web, opener, text);
        // Lines in the interface's script: Chinese words outside the commodities' names.
        bool chineseWords = false;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (captioncheck::hasHan(line) && !demoCommodityName(line)) {
                chineseWords = true;
                if (walk.english())
                    walk.chinese.push_back(opener + " page: " + line.toStdString());
            }
        EXPECT_TRUE(walk.english() || chineseWords) << opener << " in " << walk.language << " reads:\n" << text.toStdString();
        web->hide();
    }

    // The risk window with its two menus, and the buy/sell radar with the commodity search a
    // right click on a chart opens.
    void lookAtRiskWindows(CaptionWalk& walk)
    {
        frame->OnCommand(ID_RISK_RANK);
        ASSERT_TRUE(pump([this] { return riskFeature->riskWindow() && riskFeature->riskWindow()->isVisible(); }));
        Dlg_Risk* window = riskFeature->riskWindow();
        platform::testing::pumpFor(1000);   // the groups' quotes, for the picture
        walk.look(*window, "risk");
        walk.look(*window->listMenu(), "risk-list-menu");
        walk.look(*window->tickMenu(), "risk-tick-menu");
        window->hide();

        frame->OnCommand(ID_BS_RADAR);
        ASSERT_TRUE(pump([this] { return riskFeature->radarWindow() && riskFeature->radarWindow()->isVisible(); }));
        Dlg_BSRadar* radar = riskFeature->radarWindow();
        walk.look(*radar, "radar");
        const std::vector<platform::Variant> rightClick{platform::Variant(std::int16_t(2)), platform::Variant(std::int16_t(0)),
                                                        platform::Variant(std::int32_t(10)), platform::Variant(std::int32_t(10))};
        openAndLook(walk, "radar-search", [&] { radar->chart(0)->events().invokeEvent(-605, rightClick); });
        radar->hide();
    }

    // A technical-analysis window of the edition (its period bar has the risk index) and the
    // risk light its K-line shows.
    void lookAtRiskLight(CaptionWalk& walk)
    {
        itemIn(frame->menuAt(MenuPlace::ShowTech), 33166)->trigger();
        TechnicalAnalysisFrm* chart = nullptr;
        ASSERT_TRUE(pump([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = dynamic_cast<TechnicalAnalysisFrm*>(w); t && t->isVisible())
                    chart = t;
            return chart != nullptr;
        }));
        walk.look(*chart, "chart");
        KLineView* kline = nullptr;
        ASSERT_TRUE(pump([&] {
            for (QWidget* w : chart->findChildren<QWidget*>())
                kline = kline ? kline : dynamic_cast<KLineView*>(w);
            return kline != nullptr;
        }));
        kline->OnCommand(KLineView::ID_RISK_LIGHT);
        ASSERT_TRUE(pump([kline] { return kline->riskLight() && kline->riskLight()->isVisible(); }));
        walk.look(*kline->riskLight(), "chart-risk-light");
        kline->OnCommand(KLineView::ID_RISK_LIGHT);
    }

    // The skin editors: the quote list's, with saving under a name and the name it asks for,
    // and the plain one of the charts and quote panels; a change without a choice says so.
    void lookAtSkinEditors(CaptionWalk& walk)
    {
        openAndLook(walk, "skin-editor", [this] {
            plotrix::EditSkinDlg editor(frame);
            editor.SetEngine(nullptr, true);
            editor.ChangeColor();
            editor.exec();
        });
        openAndLook(walk, "skin-name", [this] {
            plotrix::InputDlg name(frame);
            name.accept();
            name.exec();
        });
        openAndLook(walk, "skin-editor-plain", [this] {
            plotrix::Dlg_DefSkinEdit editor(frame);
            editor.SetColorList({0x0000ff, 0x00ff00});
            editor.SetFontList({platform::fromQFont(QApplication::font())});
            editor.exec();
        });
    }

    const quotesim::Universe market{{}};
    std::unique_ptr<newssim::NewsPages> pages;
    std::unique_ptr<newssim::RiskService> risk;
    std::unique_ptr<newssim::NewsServer> server;
    RiskAndRadar* riskFeature = nullptr;
};

} // namespace

// The market pages, the risk windows, the risk light and the skin editors in English and both
// Chinese interfaces: no caption wider than its control, no Chinese in the English interface or
// on its pages but the commodities' names, no control without a caption where another language
// gives it one, and a page in a Chinese interface in Chinese.
TEST_F(MoreWalkTest, MarketPagesRiskWindowsAndSkinEditorsShowTheirCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) {
        walk.data = demoCommodityName;
        ASSERT_TRUE(writeDemoFiles());
        frame->resize(1920, 1080);
        for (const PageOpener& page : kPages)
            lookAtPage(walk, page);
        for (int command : kOptionSets) {
            frame->OnCommand(command);
            platform::testing::pumpFor(300);
            walk.look(*frame, "option-set-" + std::to_string(command));
        }
        lookAtRiskWindows(walk);
        lookAtRiskLight(walk);
        lookAtSkinEditors(walk);
    });
}
