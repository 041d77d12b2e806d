// The strategy log viewer over a scratch data folder: the day it opens on, the logs of a day,
// what a day without logs leaves, the text's code page and the layout after a resize.
#include "ordaxis/windows/strategy_log_dlg.h"

#include "ordaxis/core/tests/control_fixture.h"
#include "platform/tests/gui_test_app.h"

#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "quonda/drivers/dispids.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>

using ordaxis::CStrategyLogDlg;

namespace {

// 2016-05-19 10:00 local time.
const std::int64_t kServerTime = QDateTime(QDate(2016, 5, 19), QTime(10, 0)).toSecsSinceEpoch();

class TimeSite : public ordaxistest::QuoteSiteStandIn {
public:
    TimeSite()
    {
        addMethod(quonda::quondactrl::kGetServerTime64, 0, [](platform::Args) { return platform::Variant(kServerTime); });
    }
};

class StrategyLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One application for the program, deleted at its end (fonts are checked for leaks).
        platform::testing::ensureGuiApp();
        ordaxistest::registerAuxStandIns();
        ordaxistest::useEdition("");
        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        folder = control->dataRoot() + "Order/Record/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }
    static QStringList listed(const CStrategyLogDlg& dlg)
    {
        QStringList names;
        for (int i = 0; i < dlg.files()->count(); ++i)
            names << dlg.files()->itemText(i);
        return names;
    }
    TimeSite site;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    std::string folder;
};

TEST_F(StrategyLogTest, OpensOnTheServerDayWithItsLogsSortedAndTheFirstShown)
{
    write("9800-B123456_2016-05-19.txt", "09:30:01 B123456 watch 2330 at 101.5\n");
    write("9800-A000777_2016-05-19.txt", platform::toNarrow(u"09:30:00 A000777 洗價 2317 86.0\n"));
    write("9800-A000777_2016-05-18.txt", "yesterday\n");
    write("notes-2016-05-19.log", "not a log\n");

    CStrategyLogDlg dlg(*control, nullptr);
    EXPECT_EQ(dlg.day(), "2016-05-19");
    EXPECT_EQ(dlg.calendar()->selectedDate(), QDate(2016, 5, 19));
    EXPECT_EQ(listed(dlg), (QStringList{"9800-A000777_2016-05-19", "9800-B123456_2016-05-19"}));
    EXPECT_EQ(dlg.files()->currentIndex(), 0);
    EXPECT_EQ(dlg.view()->toPlainText(), QStringLiteral("09:30:00 A000777 洗價 2317 86.0\n"))
        << "the log is text in the system code page";
    EXPECT_TRUE(dlg.view()->isReadOnly());
    EXPECT_EQ(platform::getDlgItem(&dlg, CStrategyLogDlg::IDC_VIEW), dlg.view());

    dlg.files()->setCurrentIndex(1);
    EXPECT_EQ(dlg.view()->toPlainText(), QStringLiteral("09:30:01 B123456 watch 2330 at 101.5\n"));

    dlg.show();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(dlg.grab().save(QString::fromLocal8Bit(scratch ? scratch : "/tmp") + "/strategy_log.png"));
}

TEST_F(StrategyLogTest, ADayWithoutLogsEmptiesTheListAndKeepsTheText)
{
    write("9800-A000777_2016-05-19.txt", "the 19th\n");
    write("9800-A000777_2016-05-20.txt", "");

    CStrategyLogDlg dlg(*control, nullptr);
    ASSERT_EQ(dlg.view()->toPlainText(), "the 19th\n");

    dlg.calendar()->setSelectedDate(QDate(2016, 5, 17));
    EXPECT_EQ(dlg.day(), "2016-05-17");
    EXPECT_EQ(dlg.files()->count(), 0);
    EXPECT_EQ(dlg.view()->toPlainText(), "the 19th\n");

    dlg.calendar()->setSelectedDate(QDate(2016, 5, 20));
    EXPECT_EQ(listed(dlg), QStringList{"9800-A000777_2016-05-20"});
    EXPECT_EQ(dlg.view()->toPlainText(), "the 19th\n") << "an empty log leaves the view as it was";

    std::filesystem::remove(folder + "9800-A000777_2016-05-19.txt");
    dlg.calendar()->setSelectedDate(QDate(2016, 5, 19));
    EXPECT_EQ(dlg.view()->toPlainText(), "the 19th\n") << "a log gone since the listing changes nothing";
}

TEST_F(StrategyLogTest, LayoutKeepsTheCalendarInTheLeftThird)
{
    CStrategyLogDlg dlg(*control, nullptr);
    dlg.show();
    for (const QSize size : {QSize(900, 500), QSize(601, 333)}) {
        dlg.resize(size);
        const int w = size.width(), h = size.height();
        EXPECT_EQ(dlg.calendar()->geometry(), QRect(QPoint(10, 10), QPoint(w / 3 - 1, h - 11))) << w;
        EXPECT_EQ(dlg.files()->geometry().topLeft(), QPoint(w / 3 + 10, 10)) << w;
        EXPECT_EQ(dlg.files()->width(), w / 3) << w;
        EXPECT_EQ(dlg.view()->geometry(), QRect(QPoint(w / 3 + 10, 40), QPoint(w - 11, h - 11))) << w;
    }
    EXPECT_LE(dlg.files()->geometry().bottom(), 40) << "the list stays above the view";
}

} // namespace
