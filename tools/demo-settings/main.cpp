// demo-settings: the settings of the demo run.
//
//   demo-settings <quote port> [<log server port> [<order port> [<news port> [<margin port>]]]]
//
// Writes, below the installation's registry key (TESSEL_REGISTRY_FILE and the DefPath of the
// Config.ini in TESSEL_PROGRAM_DIR select where): the quote link to 127.0.0.1 and the port,
// the demo software, company, branch and version, automatic reconnect, the remembered demo
// account (never a password). With a log server port, problem reports go to the demo sync
// server on 127.0.0.1 at that port. With an order port, server set 0 of the order link
// (127.0.0.1, that port, login by ID, no certificate) and OrderOff = 0, so the program makes its
// trading control; without one OrderOff = 1. With a news port, the news pages come from the
// demo news server on 127.0.0.1 at that port (NewsHost), so do the information window's pages
// (InfoHost, AppInfoHost), the research window's chart-information feed (ChartInfoHost) and
// selection pages (SelectionHost), and the risk service (RiskHost,
// with RiskExpert = 1: the edition that has the risk window downloads the risk groups at the
// quote login) and the information tool window's videos (VideoHost), and with an order port too, server set 0 points the account pages (securities,
// futures, options) at that server's demo broker page.
// With a margin port, the order windows' margin trials ask the demo order server's margin
// gateway on 127.0.0.1 at that port (MarginGateway), signed with the demo weight (ChksumWeight),
// and the editions that have a quota page (the broker's and the demonstration broker's:
// QuotaHost, QuotaDemoHost) show that gateway's page of the demo's quotas.
// Into Config.ini beside the program, section UpDateBak: the items that `restorix bak` backs up,
// every file of the demo's Quote/Config and Order/QuickSym folders.
// System > "Version info" of the demo installation: the program's version, today's date and an
// explanation per language in Config.ini, and the trading component's version in the data root.
// A settings package imported in an earlier run (System > import) waits for the next start; it
// is restored here first, so that the demo's own servers, started anew on other ports at every
// run, win over the link settings it brings back.
// With TESSEL_DEMO_MONITORS=1 in the environment the diagnostic windows open with the program
// (the server-command monitor and the cloud-sync command monitor); otherwise they stay closed.
#include "basic/ktregistry.h"
#include "platform/appdata.h"
#include "platform/profile.h"
#include "platform/programdir.h"
#include "tessel/shell/app_paths.h"
#include "tessel/shell/settings_package.h"

#include <QDate>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The package the program would restore at its start, restored now: the paths are those of the
// demo's Tessel (its program folder and name, the installation's DefPath). What could not be
// restored is named; a damaged package is dropped as the program drops it.
tessel::AppPaths demoPaths()
{
    const std::string folder = platform::programFolder();
    const std::u16string defPath =
        platform::profile::readString(KtRegistry::ConfigIniPath(), u"Registry", u"DefPath", u"", 50);
    return tessel::AppPaths::make(folder + "tessel", folder, platform::appDataFolder(), defPath);
}

void restoreWaitingPackage(const tessel::AppPaths& paths)
{
    std::vector<std::string> failed;
    switch (tessel::applyPendingPackage(paths, &failed)) {
    case tessel::PendingResult::None:
        break;
    case tessel::PendingResult::Restored:
        std::printf("demo-settings: the imported settings package was restored; the demo's servers replace its links.\n");
        break;
    case tessel::PendingResult::Partly:
        for (const std::string& item : failed)
            std::fprintf(stderr, "demo-settings: not restored from the imported settings package: %s\n", item.c_str());
        break;
    case tessel::PendingResult::NotLoaded:
        std::fprintf(stderr, "demo-settings: the imported settings package did not load; deleted.\n");
        break;
    }
}

// What System > "Version info" shows: the program's version and the date of this installation,
// an explanation per language (entries named "0x409", "0x804" and "0x404", chosen by the
// interface's language) and the trading component's version in the data root's trading
// configuration.
bool writeVersionInfo(const tessel::AppPaths& paths)
{
    const std::string ini = KtRegistry::ConfigIniPath();
    const std::u16string version = u"" TESSEL_VERSION_TEXT;
    const std::u16string today = QDate::currentDate().toString(Qt::ISODate).toStdU16String();
    const struct {
        const char16_t* entry;
        const char16_t* text;
    } explanations[] = {
        {u"0x409", u"Demo installation: quotes from the demo quote server and trading against the demo order server, "
                   u"both on this computer."},
        {u"0x804", u"演示安装：行情来自本机的演示行情服务器，交易连接本机的演示交易服务器。"},
        {u"0x404", u"示範安裝：行情來自本機的示範行情伺服器，交易連線本機的示範交易伺服器。"},
    };
    bool ok = platform::profile::writeString(ini, u"versionInfo", u"version", version) &&
              platform::profile::writeString(ini, u"versionInfo", u"date", today) &&
              platform::profile::writeString(ini, u"versionInfo", u"Count", u"3");
    for (std::size_t i = 0; i < std::size(explanations); ++i) {
        char16_t name[20] = {};
        char16_t text[260] = {};
        std::u16string_view(explanations[i].entry).copy(name, std::size(name) - 1);
        std::u16string_view(explanations[i].text).copy(text, std::size(text) - 1);
        const std::u16string key = QString::number(i).toStdU16String() + u"explain";
        ok = ok && platform::profile::writeStruct(ini, u"versionInfo", key, name, sizeof name) &&
             platform::profile::writeStruct(ini, u"versionInfo", u"explain[" + std::u16string(explanations[i].entry) + u"]",
                                            text, sizeof text);
    }
    const std::string orderConfig = paths.dataRoot + "Order/Config/";
    std::error_code error;
    std::filesystem::create_directories(orderConfig, error);
    return ok && !error &&
           platform::profile::writeString(orderConfig + "Config.ini", u"VersionInfo", u"Version", version);
}

} // namespace

int main(int argc, char** argv)
{
    const auto validPort = [](const char* text) { return std::atoi(text) > 0 && std::atoi(text) <= 65535; };
    bool portsOk = argc >= 2 && argc <= 6;
    for (int i = 1; portsOk && i < argc; ++i)
        portsOk = validPort(argv[i]);
    if (!portsOk) {
        std::fprintf(stderr, "usage: demo-settings <quote port> [<log server port> [<order port> [<news port> [<margin port>]]]]\n");
        return 2;
    }
    const tessel::AppPaths paths = demoPaths();
    restoreWaitingPackage(paths);
    const bool trading = argc >= 4;
    const std::string port = std::to_string(std::atoi(argv[1]));
    KtRegistry link(u"Tessel\\Link");
    KtRegistry user(u"Tessel\\UserData");
    KtRegistry config(u"Tessel\\Config");
    const bool ok = link.WriteString(u"Host", u"127.0.0.1") && link.WriteString(u"Port", std::u16string(port.begin(), port.end())) &&
                    link.WriteString(u"Soft", u"TESSEL") && link.WriteString(u"Comp", u"DEMO") &&
                    link.WriteString(u"Bran", u"01") && link.WriteString(u"Ver", u"1.0") &&
                    user.WriteInt(u"IsAutoLink", 1) && user.WriteString(u"UserSn", u"demo") &&
                    user.WriteInt(u"SaveSn", 1) && config.WriteByte(u"OrderOff", trading ? 0 : 1) &&
                    (argc < 3 || (link.WriteString(u"LogHost", u"127.0.0.1") &&
                                  link.WriteWord(u"LogPort", static_cast<uint16_t>(std::atoi(argv[2])))));
    bool orderOk = true;
    if (trading) {
        const std::string orderPort = std::to_string(std::atoi(argv[3]));
        KtRegistry order(u"Order\\Link");
        orderOk = order.WriteString(u"Host0", u"127.0.0.1") &&
                  order.WriteString(u"Port0", std::u16string(orderPort.begin(), orderPort.end())) &&
                  order.WriteString(u"Bran0", u"") && order.WriteString(u"Type0", u"0") &&
                  order.WriteInt(u"CAType0", 0) && order.WriteInt(u"CA0", 0);
    }
    if (argc == 6) {
        const std::string gateway = "http://127.0.0.1:" + std::to_string(std::atoi(argv[5]));
        KtRegistry order(u"Order\\Link");
        const std::u16string origin(gateway.begin(), gateway.end());
        orderOk = orderOk && order.WriteString(u"MarginGateway", origin) && order.WriteInt(u"ChksumWeight", 7919) &&
                  order.WriteString(u"QuotaHost", origin) && order.WriteString(u"QuotaDemoHost", origin);
    }
    if (argc >= 5) {
        const std::string news = "http://127.0.0.1:" + std::to_string(std::atoi(argv[4]));
        orderOk = orderOk && link.WriteString(u"NewsHost", std::u16string(news.begin(), news.end())) &&
                  link.WriteString(u"RiskHost", std::u16string(news.begin(), news.end())) &&
                  link.WriteString(u"InfoHost", std::u16string(news.begin(), news.end())) &&
                  link.WriteString(u"AppInfoHost", std::u16string(news.begin(), news.end())) &&
                  link.WriteString(u"ChartInfoHost", std::u16string(news.begin(), news.end())) &&
                  link.WriteString(u"SelectionHost", std::u16string(news.begin(), news.end())) &&
                  config.WriteByte(u"RiskExpert", 1);
        if (trading) {
            KtRegistry order(u"Order\\Link");
            const std::string page = news + "/account/query.phtml";
            const std::u16string url(page.begin(), page.end());
            for (const char16_t* family : {u"SEC", u"FUT", u"OPT"}) {
                const std::u16string f(family);
                orderOk = orderOk && order.WriteString(f + u"AccUrl0", url) && order.WriteString(f + u"From0", u"TESSEL") &&
                          order.WriteString(f + u"Key0", u"DEMO") && order.WriteString(f + u"Chksum0", u"100");
            }
        }
    }
    // The information tool window's popular-video pages come from the demo news server too.
    if (argc >= 5) {
        const std::string videos = "http://127.0.0.1:" + std::to_string(std::atoi(argv[4]));
        orderOk = orderOk && link.WriteString(u"VideoHost", std::u16string(videos.begin(), videos.end()));
    }
    const char* monitors = std::getenv("TESSEL_DEMO_MONITORS");
    const uint8_t show = monitors != nullptr && std::string(monitors) == "1" ? 1 : 0;
    KtRegistry debug(u"Tessel\\Debug");
    const bool debugOk = debug.WriteByte(u"ShowServerCmd", show) && debug.WriteByte(u"ShowSynCmd", show);
    // The items lie below the company folder: the installation's levels (DefPath) and the
    // program's name lead to the data root.
    std::u16string dataRoot = link.DefPath() + u"tessel/";
    for (char16_t& c : dataRoot)
        if (c == u'\\')
            c = u'/';
    const std::string ini = KtRegistry::ConfigIniPath();
    const bool backupOk = platform::profile::writeString(ini, u"UpDateBak", u"Item[0]", dataRoot + u"Quote/Config/*.*") &&
                          platform::profile::writeString(ini, u"UpDateBak", u"Item[1]", dataRoot + u"Order/QuickSym/*.*");
    const bool versionOk = writeVersionInfo(paths);
    if (!ok || !debugOk || !orderOk || !backupOk || !versionOk) {
        std::fprintf(stderr, "demo-settings: the settings could not be written\n");
        return 1;
    }
    return 0;
}
