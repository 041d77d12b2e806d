// The information web window over the real page engine against the demo information server
// (news-sim's pages, served in this process on loopback): the current commodity's page, the page
// title as caption, back and forward as the history allows, a commodity change reloading, and a
// page whose script fails going on with its later scripts.
#include "fake_symbol_aux.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/web_dlg.h"

#include "basic/ktregistry.h"
#include "newspages.h"
#include "newsserver.h"
#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"
#include "platform/webengine/tests/loopback_pages.h"
#include "platform/webengine/web_engine_browser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

constexpr int kPatienceMs = 30000;

class WebDlgEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::testing::startPageEngineApp();
    }
    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        const std::u16string base = u"http://127.0.0.1:" + QString::number(server.serverPort()).toStdU16String();
        KtRegistry link(u"Tessel\\Link");
        link.WriteString(u"InfoHost", base.c_str());
        link.WriteString(u"AppInfoHost", base.c_str());
        makeWindow();
    }
    void TearDown() override { qputenv("TESSEL_UI_LANGUAGE", "1033"); }
    // The window in the interface's language of the moment.
    void makeWindow()
    {
        window.reset();
        WebDlgHost host;
        host.currentCommodity = [this] { return current; };
        host.setCurrentCommodity = [this](std::int64_t h) { current = h; };
        host.skin = [] { return 0; };
        host.symbolAux = [this] { return &symbol; };
        window = std::make_unique<CWebDlg>(std::move(host));
        window->show();
    }
    bool captionBecomes(const QString& caption)
    {
        return QTest::qWaitFor([&] { return window->windowTitle() == caption; }, kPatienceMs);
    }
    // The caption a company page of the demo server gives the window: the page's item and the
    // commodity, in the interface's language.
    QString pageCaption(const char* item, const QString& code) const
    {
        const QString name = pages.nameOfCode(code.toLatin1());
        return QString::fromUtf8(item) + QStringLiteral(" - ") + code + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
    }
    bool enabled(int id) const { return window->commandAction(id)->isEnabled(); }
    bool becomes(int id, bool on)
    {
        return QTest::qWaitFor([&] { return enabled(id) == on; }, kPatienceMs);
    }

    quotesim::Universe market{{.seed = 3, .stocks = 20}};
    newssim::NewsPages pages{market};
    newssim::NewsServer server{pages};
    FakeSymbolAux symbol;
    std::int64_t current = FakeSymbolAux::kStock;
    std::unique_ptr<CWebDlg> window;
};

} // namespace

TEST_F(WebDlgEngineTest, ShowsTheCommoditysPageTitledByItFollowsTheHistoryAndTheCommodity)
{
    window->OpenInfoPage(32959, 0);
    ASSERT_TRUE(captionBecomes(pageCaption("Margin", "2330")))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(becomes(CWebDlg::ID_BACK, false));
    EXPECT_TRUE(becomes(CWebDlg::ID_FORWARD, false));

    window->OpenInfoPage(32956, 0);
    ASSERT_TRUE(captionBecomes(pageCaption("Co. Profile", "2330")));
    EXPECT_TRUE(becomes(CWebDlg::ID_BACK, true));

    window->OnCommand(CWebDlg::ID_BACK);
    EXPECT_TRUE(captionBecomes(pageCaption("Margin", "2330")));
    EXPECT_TRUE(becomes(CWebDlg::ID_FORWARD, true));
    EXPECT_TRUE(becomes(CWebDlg::ID_BACK, false));
    window->OnCommand(CWebDlg::ID_FORWARD);
    EXPECT_TRUE(captionBecomes(pageCaption("Co. Profile", "2330")));

    // A commodity change opens the page of the stored kind for the new commodity.
    SymbolChangeRecord change{FakeSymbolAux::kFutures, 0};
    platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof change, &change};
    platform::sendMessage(window->busWindow(), platform::WM_BUSEVENT, 0,
                          static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
    EXPECT_TRUE(captionBecomes(pageCaption("Co. Profile", "TXF1")));
    EXPECT_EQ(current, FakeSymbolAux::kFutures);

    QTest::qWait(200);
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    EXPECT_TRUE(window->grab().save(folder + "/web_dlg_engine.png"));
}

TEST_F(WebDlgEngineTest, AScriptErrorOfAPageShowsNoDialogAndItsLaterScriptsRun)
{
    platform::testing::LoopbackPages broken;
    broken.body = [](const QByteArray&) {
        return QByteArray("<html><head><title>before</title></head><body>"
                          "<script>noSuchFunction();</script>"
                          "<script>document.title = 'later script ran';</script></body></html>");
    };
    window->Navigate(broken.address("/broken.phtml"), QStringLiteral("Market"));
    EXPECT_TRUE(captionBecomes(QStringLiteral("later script ran"))) << window->windowTitle().toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w != window.get() && w->inherits("QDialog")) << "no dialog for the error";
}

// A company page's caption and content read in the interface's language: the demo's page names
// the menu item and the commodity, and says it has no such information for a futures contract.
TEST_F(WebDlgEngineTest, ACompanyPageIsCaptionedByItsItemAndCommodityInTheInterfacesLanguage)
{
    for (const auto& [language, item] : {std::pair{"1033", "XD/XR"}, std::pair{"2052", "除权除息"}, std::pair{"1028", "除權除息"}}) {
        qputenv("TESSEL_UI_LANGUAGE", language);
        makeWindow();
        window->resize(CWebDlg::kMinWidth, CWebDlg::kMinHeight);
        window->OpenInfoPage(32957, FakeSymbolAux::kFutures);
        EXPECT_TRUE(captionBecomes(pageCaption(item, QStringLiteral("TXF1")))) << language << " " << window->windowTitle().toStdString();
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
        EXPECT_TRUE(window->grab().save(folder + "/web_dlg_engine_" + language + ".png"));
    }
}
