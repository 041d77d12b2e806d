// The quota window over the real page engine against the demo order server's gateway: the
// demonstration edition's page of the day's quotas in each interface language, and the words the
// window shows once the server is gone.
#include "ordaxis/windows/quota_dlg.h"

#include "basic/ktregistry.h"
#include "margin_gateway.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "platform/tests/wait.h"
#include "platform/webengine/tests/page_engine_app.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

using ordaxis::CQuotaDlg;

namespace {

class QuotaPageEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::testing::startPageEngineApp(); }

    static void saveShot(QWidget& window, const std::string& name)
    {
        const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
        EXPECT_TRUE(window.grab().save(dir + "/" + QString::fromStdString(name)));
    }
    // Whether the window shows the page's table: its header's fill somewhere.
    static bool showsTable(QWidget& window)
    {
        const QImage image = window.grab().toImage();
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixelColor(x, y) == QColor(0xdb, 0xe3, 0xf1))
                    return true;
        return false;
    }
};

} // namespace

TEST_F(QuotaPageEngine, TheDemonstrationEditionShowsTheDemoServersQuotasAndSaysWhenNoneCame)
{
    std::mutex lock;
    std::vector<std::string> requests;
    ordersim::MarginGateway gateway([&](const std::string& line) {
        std::lock_guard<std::mutex> hold(lock);
        requests.push_back(line);
    });
    const std::uint16_t port = gateway.start();
    ASSERT_NE(port, 0);
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    KtRegistry(u"Order\\Link").WriteString(u"QuotaDemoHost", origin.toStdU16String());
    const QString address = CQuotaDlg::PageAddress(u"ZQ-Prime", QStringLiteral("/app/quill/stockinfo.phtml"));
    ASSERT_EQ(address, origin + QStringLiteral("/app/quill/stockinfo.phtml"));

    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        ordaxistest::ScopedUiLanguage chosen(language);
        CQuotaDlg dlg(nullptr);
        dlg.resize(700, 430);
        dlg.show();
        dlg.ShowQuota(address);
        EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::Asking);
        ASSERT_TRUE(platform::testing::pumpUntil([&] { return dlg.notice() == CQuotaDlg::Notice::None; }))
            << dlg.noticeText().toStdString();
        ASSERT_TRUE(platform::testing::pumpUntil([&] { return showsTable(dlg); }));
        saveShot(dlg, std::string("quota_page_") + language + ".png");
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "quota /app/quill/stockinfo.phtml"), 3);
    }

    // The server is gone: the window says that no quota was answered.
    gateway.stop();
    CQuotaDlg gone(nullptr);
    gone.resize(700, 430);
    gone.show();
    gone.ShowQuota(address);
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return gone.notice() == CQuotaDlg::Notice::NoAnswer; }));
    EXPECT_FALSE(showsTable(gone));
    saveShot(gone, "quota_page_gone_1033.png");
}
