// The script log object and its window: lines newest first, a bounded list, a window owned by
// the host's main window, and log files kept inside the script-log folder.
#include "windowsfixture.h"

#include "quonda/auxobjects/ovdebug.h"
#include "quonda/windows/ovshowlog.h"

#include "platform/classtable.h"
#include "quonda/quondaregister.h"

#include <QTableView>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace quondatest;
using platform::Variant;
using quonda::COVDebug;
using quonda::OVShowLog;

class ScriptLog : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        owner.setGeometry(100, 100, 640, 480);
        owner.show();
        ctrl->SetClientSite(&owner);
        platform::ClassTable table;
        quonda::QuondaRegisterClasses(table);
        object = table.create(COVDebug::kClsid);
        ASSERT_NE(object, nullptr);
        debug = dynamic_cast<COVDebug*>(object.get());
        ASSERT_NE(debug, nullptr);
    }
    void TearDown() override
    {
        object.reset();
        WindowsTest::TearDown();
    }
    void show(const char16_t* text, int icon) { object->call(1, {Variant(text), Variant(int32_t(icon))}); }
    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QWidget owner;
    std::unique_ptr<platform::Dispatch> object;
    COVDebug* debug = nullptr;
};

TEST_F(ScriptLog, TheNewestLineIsFirstAndTheOldestGoesAfter10000)
{
    EXPECT_EQ(debug->window(), nullptr);
    object->call(3); // nothing to clear yet
    show(u"order sent", 0);
    show(u"filled", 3);
    OVShowLog* w = debug->window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &owner) << "the host's main window owns it";
    EXPECT_EQ(w->lineText(0), QStringLiteral("filled"));
    EXPECT_EQ(w->lineText(1), QStringLiteral("order sent"));
    EXPECT_FALSE(w->lineIcon(0).isNull());
    show(u"beyond the strip", OVShowLog::kImages);
    show(u"negative", -1);
    EXPECT_TRUE(w->lineIcon(0).isNull());
    EXPECT_TRUE(w->lineIcon(1).isNull());
    for (int i = 0; i < 12; ++i)
        show(u"icons", i * 3);
    screenshot(w, "script_log");

    object->call(3);
    EXPECT_EQ(w->lineCount(), 0);
    for (int i = 0; i < OVShowLog::kMaxLines + 1; ++i)
        w->AddLine(QString::number(i), 0);
    EXPECT_EQ(w->lineCount(), OVShowLog::kMaxLines);
    EXPECT_EQ(w->lineText(0), QString::number(OVShowLog::kMaxLines));
    EXPECT_EQ(w->lineText(OVShowLog::kMaxLines - 1), QStringLiteral("1")) << "line 0 was pushed out";
}

TEST_F(ScriptLog, AMinimisedOwnerKeepsItHiddenAndClosingOnlyHidesIt)
{
    owner.showMinimized();
    show(u"while minimised", 2);
    OVShowLog* w = debug->window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->lineCount(), 1);

    owner.showNormal();
    show(u"second", 0);
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    show(u"third", 0);
    EXPECT_EQ(debug->window(), w) << "the same window";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lineCount(), 3);
}

TEST_F(ScriptLog, SaveLogAppendsLinesInsideTheScriptLogFolderOnly)
{
    const std::string folder = debug->logFolder();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::remove("/tmp/escaped.log", ec);
    object->call(2, {Variant(u"trades.log"), Variant(u"buy 1101"), Variant(int32_t(4))});
    object->call(2, {Variant(u"trades.log"), Variant(u"sell 1101"), Variant(int32_t(5))});
    EXPECT_EQ(readFile(folder + "trades.log"), "buy 1101 <4>\r\nsell 1101 <5>\r\n");

    // Names that would leave the folder write nothing anywhere.
    const std::string outside = ctrl->paths().dataRoot + "escaped.log";
    for (const char16_t* name : {u"../escaped.log", u"/tmp/escaped.log", u"..", u"sub/x.log", u"", u"a\\b.log"}) {
        object->call(2, {Variant(name), Variant(u"x"), Variant(int32_t(0))});
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.log")) << "an absolute path";
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

} // namespace
