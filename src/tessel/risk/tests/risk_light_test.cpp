// The risk light: the picture of each level, its painting, and a commodity's level asked of the
// demo risk service (served in this process) with the answer file gone once read.
#include "tessel/risk/dlg_risk_light.h"
#include "tessel/risk/risk_light_request.h"

#include "basic/ktregistry.h"
#include "platform/tests/gui_test_app.h"
#include "newspages.h"
#include "newsserver.h"
#include "riskservice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tessel::Dlg_RiskLight;
using tessel::RiskLightRequest;

namespace {

// Widgets and network replies need a Qt application, so the tests that use them call this first.
void application() { platform::testing::ensureGuiApp(); }

// Keeps the event loop turning until the condition holds or the time is up, since replies are
// delivered through that loop. The condition is checked once more at the end, so one met in the
// last round still counts.
bool waitFor(const std::function<bool()>& cond, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

// The six colours differ from each other, from the window's grey and from the mask colour, so a
// single pixel tells which picture was drawn.
const QColor kPictureColours[Dlg_RiskLight::kPictures] = {QColor(10, 20, 30),   QColor(200, 0, 0),   QColor(0, 200, 0),
                                                          QColor(0, 0, 200),    QColor(200, 200, 0), QColor(0, 200, 200)};

// Six pictures of one colour each, with a masked corner.
QImage testPictures()
{
    QImage strip(Dlg_RiskLight::kPictureWidth * Dlg_RiskLight::kPictures, Dlg_RiskLight::kPictureHeight, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int i = 0; i < Dlg_RiskLight::kPictures; ++i) {
        p.fillRect(i * Dlg_RiskLight::kPictureWidth, 0, Dlg_RiskLight::kPictureWidth, Dlg_RiskLight::kPictureHeight,
                   kPictureColours[i]);
        p.fillRect(i * Dlg_RiskLight::kPictureWidth, 0, 4, 4, QColor(255, 0, 156));
    }
    return strip;
}

QString scratch() { return qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()); }

} // namespace

TEST(RiskLight, EachLevelShowsItsPictureUnderTheTitle)
{
    application();
    // With no app, no stored placement is loaded or saved, so the test depends on none.
    Dlg_RiskLight light(nullptr, nullptr);
    light.setPictures(testPictures());
    // Covers each level that has a picture, the shared picture of 2 to 4, and values on both sides
    // of the range, which fall back to picture 0.
    const struct {
        int level, picture;
    } cases[] = {{0, 5}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {5, 2}, {6, 1}, {7, 0}, {-1, 0}, {100, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Dlg_RiskLight::PictureOf(c.level), c.picture) << c.level;
        light.Paint(c.level);
        // grab() renders the widget through paintEvent although the window is never shown.
        const QImage shot = light.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(146, 220));
        EXPECT_EQ(shot.pixelColor(70, 18 + 100), kPictureColours[c.picture]) << c.level;
        // Pixel (1, 1) of the picture lies in its 4 x 4 masked corner, so the grey filled in
        // before the picture must appear.
        EXPECT_EQ(shot.pixelColor(1, 18 + 1), QColor(48, 48, 48)) << "the mask colour shows the grey under it";
        EXPECT_EQ(shot.pixelColor(1, 1), QColor(48, 48, 48));
    }
    // The last case was 100: the level is kept as given, even though it is shown as picture 0.
    EXPECT_EQ(light.level(), 100);

    // The program's own pictures: six different ones, saved to be looked at.
    Dlg_RiskLight own(nullptr, nullptr);
    QImage all(146 * 6, 220, QImage::Format_RGB32);
    QPainter p(&all);
    // One level for each picture: -1, 6, 5, 3, 1 and 0 give pictures 0, 1, 2, 3, 4 and 5.
    for (int level : {-1, 6, 5, 3, 1, 0}) {
        own.Paint(level);
        p.drawImage(146 * Dlg_RiskLight::PictureOf(level), 0, own.grab().toImage());
    }
    // The painter has to release the image before it is saved and copied.
    p.end();
    QDir().mkpath(scratch());
    all.save(scratch() + "/risk_light_levels.png");
    // Compares each picture with its left neighbour, starting below the 18 rows of the title.
    for (int i = 1; i < 6; ++i)
        EXPECT_NE(all.copy(146 * i, 18, 146, 202), all.copy(146 * (i - 1), 18, 146, 202)) << i;
}

TEST(RiskLight, ClosingClearsTheShownFlag)
{
    application();
    Dlg_RiskLight light(nullptr, nullptr);
    // Set by hand because show() leaves the flag alone.
    light.setShown(true);
    light.show();
    // close() sends the close event; the handler ignores it but has already hidden the window and
    // cleared the flag.
    light.close();
    EXPECT_FALSE(light.shown());
    EXPECT_FALSE(light.isVisible());
}

TEST(RiskLightRequest, ReadsTheFlagsOfTheFirstFieldAfterItsLastHash)
{
    // In turn: four flags set, a second field that must not count, a code that itself contains
    // '#', with spaces around a flag, an empty answer, and a field with no '#' at all.
    const struct {
        const char* answer;
        int level;
    } cases[] = {{"1#0#2330#1,1,1,1,0,0,0;\n", 4},
                 {"1#0#2330#0,0,0,0,0,0,0;1#0#1101#1,1,1,1,1,1,1;", 0},
                 {"1#0#A#B#1, 1 ,0,1", 3},
                 {"", 0},
                 {"1,1,1,1,1,1,1", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(RiskLightRequest::LevelOf(QString::fromUtf8(c.answer)), c.level) << c.answer;
    EXPECT_EQ(RiskLightRequest::Query(1, 0, u"2330"), u"CMD=GETRISK&&MEXCH=1&SEXCH=0&SYMBOL=2330");
}

TEST(RiskLightRequest, AsksTheServiceAndDeletesTheAnswerOnceRead)
{
    application();
    const quotesim::Universe market({.seed = 7, .stocks = 30});
    const newssim::NewsPages pages(market);
    newssim::RiskService risk(market);
    newssim::NewsServer server(pages, &risk);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    KtRegistry link(u"Tessel\\Link");
    // The port is read back from the listening server. The trailing slash also tests that
    // RiskServiceAddress removes it.
    ASSERT_TRUE(link.WriteString(u"RiskHost", QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()).toStdU16String()));

    QTemporaryDir dir;
    const QString file = dir.filePath("RiskLight.txt");
    // A fixed clock keeps the query's time the same in each run.
    RiskLightRequest request(file, [] { return wardex::RiskClock{13, 45, 59}; });
    const quotesim::USymbol& stock = *risk.group(true).front();
    const auto ask = [&] {
        // No answer gives -100: the level is -1 or a count from 0 up, so this value means that the
        // callback has not run yet.
        int level = -100;
        request.ask(std::uint16_t(stock.exch), std::uint16_t(newssim::RiskService::SubExchangeOf(stock)),
                    QString::fromLatin1(stock.code).toStdU16String(), [&](int l) { level = l; });
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns an int.
        EXPECT_TRUE(waitFor([&] { return level != -100; }));
        return level;
    };
    risk.command({"risk", "light", "4"});
    EXPECT_EQ(ask(), 4);
    EXPECT_FALSE(QFile::exists(file));
    risk.command({"risk", "light", "0"});
    EXPECT_EQ(ask(), 0);
    risk.command({"risk", "fail"});
    EXPECT_EQ(ask(), -1);
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(link.WriteString(u"RiskHost", u"file:///etc"));
    // The service answers again, so the -1 below can only come from the refused address. The
    // callback then runs inside ask itself, before the wait begins.
    risk.command({"risk", "ok"});
    EXPECT_EQ(ask(), -1) << "no web address: nothing is asked";
}
