// How long the spreadsheet link waits on Calc: a Calc that a busy machine slows keeps working,
// and its bridge says so, so a read waits for it; one that neither answers nor works ends the
// conversation as a time-out. A stand-in bridge plays Calc here, answering a read as told.

#include "platform/calc_conversation.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The stand-in opens any workbook at once and answers a read of row 1 at once; a read of any
// other row after `seconds` seconds, saying every second meanwhile that Calc works when `works`.
QString writeStandIn(const QTemporaryDir& dir, int seconds, bool works)
{
    const QString path = dir.filePath(QStringLiteral("stand_in_bridge.py"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("import json, sys, time\n"
                              "for line in sys.stdin:\n"
                              "    req = json.loads(line)\n"
                              "    if req['op'] == 'open':\n"
                              "        print(json.dumps({'ready': True}), flush=True)\n"
                              "    elif req['op'] == 'read':\n"
                              "        if req['row'] != 1:\n"
                              "            for _ in range(%1):\n"
                              "                time.sleep(1)\n"
                              "                if %2:\n"
                              "                    print(json.dumps({'working': True}), flush=True)\n"
                              "        print(json.dumps({'id': req['id'], 'text': '42'}), flush=True)\n"
                              "    elif req['op'] == 'quit':\n"
                              "        break\n")
                   .arg(seconds)
                   .arg(works ? QStringLiteral("True") : QStringLiteral("False"))
                   .toUtf8());
    return path;
}

TEST(CalcWait, AReadWaitsOnACalcThatWorksAndEndsOnOneThatNeitherAnswersNorWorks)
{
    platform::testing::ensureGuiApp();
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "the link starts only where LibreOffice is installed: make test installs libreoffice-calc-nogui";
    const struct {
        bool works;
        platform::dde::Error expected;
    } cases[] = {{true, platform::dde::Error::None}, {false, platform::dde::Error::Timeout}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.works ? "a Calc that works" : "a Calc that does nothing");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Eight seconds: past a request's five, which a working Calc is allowed.
        const QString standIn = writeStandIn(dir, 8, c.works);
        ASSERT_FALSE(standIn.isEmpty());
        ::setenv("TESSEL_CALC_BRIDGE", standIn.toLocal8Bit().constData(), 1);
        std::vector<platform::dde::Error> failures;
        const platform::dde::FailureHandler previous =
            platform::dde::setFailureHandler([&](platform::dde::Error e, const std::u16string&) { failures.push_back(e); });
        {
            platform::dde::CalcConversation link;
            ASSERT_EQ(link.open(u"/nowhere/orders.xls"), platform::dde::Error::None);
            ASSERT_EQ(link.connect(u"EXCEL", u"Sheet1"), platform::dde::Error::None);
            std::u16string text;
            ASSERT_EQ(link.request(u"R1C1", text), platform::dde::Error::None) << "the link is ready";
            text.clear();
            QElapsedTimer waited;
            waited.start();
            EXPECT_EQ(link.request(u"R2C1", text), c.expected);
            if (c.works) {
                EXPECT_EQ(text, u"42");
                EXPECT_GE(waited.elapsed(), 7000) << "answered as the stand-in was told";
                EXPECT_TRUE(failures.empty());
            } else {
                EXPECT_LT(waited.elapsed(), 7000) << "a Calc that does nothing is not waited for past a request's time";
                // The window that reports the link's end is told so from the event loop.
                EXPECT_TRUE(platform::testing::pumpUntil([&] { return !failures.empty(); }));
                EXPECT_EQ(failures, std::vector<platform::dde::Error>{platform::dde::Error::Timeout});
            }
            link.disconnect();
        }
        platform::dde::setFailureHandler(previous);
        ::unsetenv("TESSEL_CALC_BRIDGE");
    }
}

} // namespace
