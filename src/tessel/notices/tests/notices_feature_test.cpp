// The notices feature through a stand-in host: a server notice read from the message object is
// written in the system code page and shown in the notice window at the screen's corner; with
// no page (none yet, or a failed write) the command says there are no notices.
#include "stand_in_feature_host.h"

#include "basic/controls/explorer.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/dispatch.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/recording_browser.h"
#include "quonda/drivers/dispids.h"
#include "tessel/frame/bus_records.h"
#include "tessel/notices/notice_windows.h"
#include "tessel/notices/notices.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

// The server's last message: field 77 is the notice page the test sets.
class StandInNoticeMessage : public platform::Dispatch {
public:
    StandInNoticeMessage()
    {
        addMethod(quonda::nmessage::kGetValue, 1u, [](platform::Args a) {
            return a[0].toInt64() == 77 ? platform::Variant(page) : platform::Variant(std::int32_t(1));
        });
    }
    static inline std::u16string page;
};

void serverNotice(Notices& feature)
{
    QuoteNoticeRecord r{12, 13, 0, 0};
    platform::BusEvent event{platform::BUS_QUOTENOTICE, sizeof r, &r};
    feature.onBusEvent(0, event);
}

TEST(NoticesFeatureTest, AServerNoticeIsWrittenInTheSystemCodePageAndShownOrNoNoticesIsSaid)
{
    static const bool registered = platform::ClassTable::process().add(
        {quonda::nmessage::kClsid, u"StandInNoticeMessage", [] { return std::make_unique<StandInNoticeMessage>(); }});
    ASSERT_TRUE(registered);
    platform::testing::ensureGuiApp();
    platform::testing::RecordingBrowserEngine browsers;
    TesselApp app;
    StandInFeatureHost host(app);
    Notices feature(host);
    ASSERT_NE(feature.pageWindow(), nullptr);
    EXPECT_FALSE(feature.pageWindow()->isVisible());
    EXPECT_FALSE(feature.textWindow()->isVisible());
    EXPECT_TRUE(feature.available(ID_NOTICE));
    const QString page = QString::fromStdString(app.paths().dataRoot) + "Quote/Config/Msg.html";
    QDir(page).removeRecursively();   // an earlier run's folder in its place
    QFile::remove(page);

    feature.run(ID_NOTICE);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, u"  No notices");
    EXPECT_FALSE(feature.pageWindow()->isVisible());

    StandInNoticeMessage::page = u"<html><body><h1>公告</h1><p>Opening delayed</p></body></html>";
    serverNotice(feature);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string narrow = platform::toNarrow(StandInNoticeMessage::page);
    EXPECT_EQ(file.readAll().toStdString(), narrow);
    EXPECT_NE(narrow, QString::fromStdU16String(StandInNoticeMessage::page).toStdString()) << "not UTF-8";
    file.close();
    EXPECT_TRUE(feature.pageWindow()->isVisible());
    EXPECT_EQ(feature.pageWindow()->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(feature.pageWindow()->size(), QSize(Dlg_NoticeHtml::kMinWidth, Dlg_NoticeHtml::kMinHeight));
    EXPECT_EQ(feature.pageWindow()->browser()->get_LocationURL(), "File://" + page);
    EXPECT_EQ(host.boxes.size(), 1u);

    // A write that fails (a folder where the file goes) shows no page: no notices is said.
    feature.pageWindow()->hide();
    ASSERT_TRUE(QFile::remove(page));
    ASSERT_TRUE(QDir().mkpath(page));
    serverNotice(feature);
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_FALSE(feature.pageWindow()->isVisible());
    feature.close();
}

} // namespace
