// The automatic-order window's help box: the help shipped beside the program, read whole, and a
// damaged help file, read up to the damage.
#include "ordaxis/core/auto_send_order_dlg.h"

#include "basic/rtf_reader.h"
#include "platform/chinese.h"
#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using ordaxis::CAutoSendOrderDlg;

namespace {

// Gives each test an emptied folder and names it in TESSEL_PROGRAM_DIR, where the dialog looks for
// its help. A test must put its files there before it constructs the dialog, because the help box
// is checked right after construction.
class AutoTradeHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed.
        platform::testing::ensureGuiApp();
        folder = QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/help/";
        // Files left by an earlier test or run would make QFile::copy fail, since it does not
        // overwrite, and would spoil the check without a help file.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ::setenv("TESSEL_PROGRAM_DIR", folder.toLocal8Bit().constData(), 1);
    }
    // The environment belongs to the whole process, so the folder must not stay set for later
    // tests.
    void TearDown() override { ::unsetenv("TESSEL_PROGRAM_DIR"); }
    QString help() const { return folder + "Auto Trade.rtf"; }

    // Ends in a slash; file and subfolder names are appended to it directly.
    QString folder;
};

} // namespace

TEST_F(AutoTradeHelp, TheShippedHelpIsReadWholeAndNamesEveryItemOfTheCommandFile)
{
    const QString shipped = QString::fromLocal8Bit(std::getenv("TESSEL_SOURCE_DIR")) + "/src/ordaxis/core/help/Auto Trade.rtf";
    ASSERT_TRUE(QFile::copy(shipped, help()));
    QFile file(help());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty error means the reader met no damage, so the text checks below work on the complete
    // help.
    EXPECT_EQ(basic::ReadRtf(std::string_view(bytes.constData(), std::size_t(bytes.size()))).error, "");

    CAutoSendOrderDlg dialog(nullptr);
    const QString text = dialog.helpBox()->toPlainText();
    EXPECT_TRUE(dialog.helpBox()->isReadOnly());
    for (const char* item : {"BranchNo", "Account", "Symbol", "Price", "lType", "mExch", "sExch", "Qty", "Symbol2",
                             "BuySell2", "Tran", "oType", "BuySell", "Fordt", "Prcml", "DayTrade", "MTType", "FTimes",
                             "ROD", "IOC", "FOK", "MKT", "LMT", "OrderReport.ini", "#"})
        EXPECT_TRUE(text.contains(QLatin1String(item))) << item;
    EXPECT_FALSE(text.contains('\\')) << "no control word shows";
    EXPECT_FALSE(text.contains("Arial")) << "no font table shows";
    EXPECT_TRUE(text.startsWith("Automatic orders from a file\n\n"));
    dialog.show();
    // The picture goes to the scratch folder; the check is that it can be written, not how it
    // looks.
    EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/auto_trade_help.png"));
}

// A Chinese interface shows the help in its own script, with every item of the command file; a
// language without its own help shows the English one.
TEST_F(AutoTradeHelp, EachInterfaceLanguageShowsTheHelpInItsOwnWords)
{
    const QString shipped = QString::fromLocal8Bit(std::getenv("TESSEL_SOURCE_DIR")) + "/src/ordaxis/core/help/";
    // The empty entry is the folder itself, which holds the English help; the other two get the
    // Chinese ones.
    for (const char* sub : {"", "CH/", "TW/"}) {
        QDir().mkpath(folder + sub);
        ASSERT_TRUE(QFile::copy(shipped + sub + "Auto Trade.rtf", folder + sub + "Auto Trade.rtf")) << sub;
    }
    // The titles show which help each language gets: 3076 shares the one of 1028, and 1041 falls
    // back to the English one.
    const struct {
        const char* language;
        const char16_t* title;
    } cases[] = {{"1033", u"Automatic orders from a file"}, {"2052", u"以文件自动下单"}, {"1028", u"以檔案自動下單"},
                 {"3076", u"以檔案自動下單"}, {"1041", u"Automatic orders from a file"}};
    for (const auto& c : cases) {
        ::setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        // A new dialog for each language, constructed after the variable is set, so that it loads
        // the matching help.
        CAutoSendOrderDlg dialog(nullptr);
        const QString text = dialog.helpBox()->toPlainText();
        EXPECT_TRUE(text.startsWith(QString::fromUtf16(c.title) + "\n\n")) << c.language;
        for (const char* item : {"BranchNo", "Symbol2", "MTType", "FTimes", "OrderReport.ini", "#"})
            EXPECT_TRUE(text.contains(QLatin1String(item))) << c.language << " " << item;
        EXPECT_FALSE(text.contains('\\')) << c.language;
        // Tells the cases apart by the title's first character: 以 is U+4EE5, above 0x4E00, while
        // the "A" of the English title is 0x41.
        const bool chinese = c.title[0] > 0x4E00;
        // A Chinese help names things in Chinese: no English sentence, one script throughout.
        EXPECT_EQ(chinese, !text.contains(QLatin1String(" the "))) << c.language;
        // Converting to simplified characters must change nothing; a traditional character left in
        // the text would be converted and break the equality.
        if (std::string(c.language) == "2052") {
            EXPECT_EQ(text.toStdU16String(), platform::toSimplifiedChinese(text.toStdU16String()));
        }
        // 1041 shows the same English help as 1033, so its picture would add nothing.
        if (std::string(c.language) != "1041") {
            dialog.show();
            EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) +
                                           QStringLiteral("/auto_trade_help_%1.png").arg(c.language)));
        }
    }
    ::unsetenv("TESSEL_UI_LANGUAGE");
}

TEST_F(AutoTradeHelp, ADamagedHelpShowsWhatCouldBeReadAndNoFileShowsNothing)
{
    // Both groups stay open at the end of the file. The \par becomes the line break, and the blank
    // after a control word only ends that word, so the text reads "First line", then "second
    // line". The temporary stream closes at the end of this statement, so the file is complete
    // before the dialog reads it.
    std::ofstream(help().toStdString(), std::ios::binary) << "{\\rtf1 First line\\par second {\\b line";
    CAutoSendOrderDlg damaged(nullptr);
    EXPECT_EQ(damaged.helpBox()->toPlainText(), "First line\nsecond line");

    // With the file gone, a newly constructed dialog must come up with an empty box.
    QFile::remove(help());
    CAutoSendOrderDlg none(nullptr);
    EXPECT_EQ(none.helpBox()->toPlainText(), "");
}
