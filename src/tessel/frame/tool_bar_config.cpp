// The toolbars' texts, built-in button tables, registry configuration and creation.
#include "tessel/frame/tool_bar_config.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "tessel/frame/frame_texts.h"

#include <QMainWindow>

#include <cstring>

namespace tessel {

namespace {

// Button texts: 1033, 2052, then 1028 and 3076 (3076 differs only in text 47, see text()).
const TextRow kButtonTexts[ToolBarConfig::kTextCount] = {
    {u"Portfolio", u"自选报价", u"自選報價"},
    {u"Table Viewer", u"缩小精灵", u"縮小精靈"},
    {u"Link", u"连线", u"連線"},
    {u"Port./Radar", u"自选/雷达", u"自選/雷達"},
    {u"Commodity", u"商品分类", u"商品分類"},
    {u"K Chart", u"技术分析", u"技術分析"},
    {u"Order/Reports", u"下单/账务", u"下單/帳務"},
    {u"Reflector", u"抢价快手", u"搶價快手"},
    {u"trading mode", u"点价设定", u"點價設定"},
    {u"News", u"分类新闻", u"分類新聞"},
    {u"Layout", u"设置", u"設定"},
    {u"Resize", u"自动排版", u"預設尺寸"},
    {u"Print", u"打印", u"列印"},
    {u"Skin", u"版面颜色", u"版面顏色"},
    {u"RLX", u"Selind首页", u"Selind首頁"},
    {u"MVRA", u"Corbek", u"Corbek"},
    {u"FaceBook", u"粉丝群(脸书)", u"FaceBook"},
    {u"PWB", u"Harvo首页", u"Harvo首頁"},
    {u"SERVICE", u"客服中心", u"客服中心"},
    {u"Snatch Strategy", u"抢价策略", u"搶價策略"},
    {u"Zoom in", u"字体放大", u"字體放大"},
    {u"Zoom out", u"字体缩小", u"字體縮小"},
    {u"Reset", u"字体恢复", u"字體恢復"},
    {u"|", u"|", u"|"},
    {u"Fundamental Analysis", u"个股相关", u"個股相關"},
    {u"Market News", u"个股新闻", u"個股新聞"},
    {u"Summary", u"相关资讯", u"相關資訊"},
    {u"Distribution", u"分类指数", u"分類指數"},
    {u"Ranking", u"涨跌排行", u"漲跌排行"},
    {u"Global Index", u"全球股市", u"全球股市"},
    {u"Risk Expert", u"选股宝", u"選股寶"},
    {u"BS Radar", u"力道雷达", u" 力道雷達"},
    {u"Pro. Filter", u"谋财专家", u"謀財專家"},
    {u"Dr. Examiner", u"五路财审", u"五路財審"},
    {u"Risk", u"风险回顾", u" 風險回顧"},
    {u"Futures", u"台期近月", u"台期近月"},
    {u"Warrant", u"权证商品", u"權證商品"},
    {u"Instructions", u"使用说明", u"使用說明"},
    {u"RSC Choice", u"Pemtro选股宝", u"Pemtro選股寶"},
    {u"Web Celebrity", u"网红", u"網紅"},
    {u"Home", u"首页", u"首頁"},
    {u"Futures T1", u"夜盘重点商品报价资讯", u"夜盤重點商品報價資訊"},
    {u"Message", u"讯息", u"訊息"},
    {u"financial analysis", u"财务选股", u"財務選股"},
    {u"Quote API", u"报价接口", u"報價接口"},
    {u"Brokel", u"下单接口", u"下單接口"},
    {u"Window", u"窗口", u"視窗"},
    {u"OVEALGO", u"程序交易", u"程式下单"},
    {u"Investment Info", u"投资情报", u"投資情報"},
    {u"Notices", u"公告", u"公告"},
    {u"Value-added API", u"增值接口", u"加值接口"},
    {u"Stock Picks", u"指定选股", u"指定選股"},
};
constexpr int kAlgoText = 47;

constexpr ToolButton kSep{0, 0, ToolBarConfig::kSeparatorText};

bool isChineseUi(std::uint16_t language)
{
    return language == 1028 || language == 2052 || language == 3076;
}

} // namespace

ToolBarConfig::ToolBarConfig()
{
    fillTextTable(texts_, kButtonTexts);
}

ToolBarConfig::~ToolBarConfig() = default;

QString ToolBarConfig::text(int n)
{
    return text(n, uiLanguage);
}

QString ToolBarConfig::text(int n, std::uint16_t language)
{
    // 3076 writes the program-trading button in its own characters.
    if (language == 3076 && n == kAlgoText)
        return QStringLiteral("程式下單");
    const char16_t* t = texts_.GetTextOf(language, n);
    if (!t)
        t = texts_.GetTextOf(1033, n);
    return t ? QString::fromUtf16(t) : QString();
}

std::u16string ToolBarBitmapFolder(const std::u16string& programFolder, std::uint16_t uiLanguage)
{
    const char16_t* sub = u"ToolBarBmp/EM/";
    switch (uiLanguage) {
    case 1028: sub = u"ToolBarBmp/TW/"; break;
    case 2052: sub = u"ToolBarBmp/CH/"; break;
    case 3076: sub = u"ToolBarBmp/HK/"; break;
    default: break;
    }
    return programFolder + sub;
}

std::u16string ToolBarConfig::GetBitmapFolder() const
{
    return ToolBarBitmapFolder(programFolder, uiLanguage);
}

QSize ToolBarConfig::buttonSize(Bar bar) const
{
    if (!isChineseUi(uiLanguage))
        return {48, 38};
    return {bar == Zoom ? 34 : 68, 27};
}

std::vector<ToolButton> ToolBarConfig::builtInButtons(Bar bar, const std::u16string& edition)
{
    switch (bar) {
    case Main:
        return {{132, 0, 0},     {32831, 5, 5},  {32855, 4, 4},   {32967, 6, 6},    {50020, 19, 51},
                {509, 8, 19},    {140, 10, 9},   {511, 17, 48},   {50016, 15, 46},  {50019, 18, 50}};
    case Edition:
        if (edition == u"RLX")
            return {{504, 6, 10}, {500, 10, 14}};
        if (edition == u"PWB")
            return {{504, 6, 10}, {33207, 9, 18}, {500, 8, 17}, {510, 11, 37}};
        return {{504, 6, 10}, {500, 4, 15}};
    case Market: {
        std::vector<ToolButton> buttons = {{40010, 3, 24}, kSep, {32977, 6, 27}, {40013, 7, 28}, {40006, 8, 29}, kSep};
        if (edition == u"ZQ-Prime") {
            const ToolButton risk[] = {{40007, 9, 30}, {40014, 10, 31}, {35002, 19, 43}, {50003, 13, 34}, kSep};
            buttons.insert(buttons.end(), std::begin(risk), std::end(risk));
        }
        buttons.push_back({5009, 14, 35});
        buttons.push_back({5011, 16, 41});
        return buttons;
    }
    case Zoom: return {{32954, 0, 20}, {32955, 1, 21}};
    case Link: return {{505, 0, 2}};
    default: return {};
    }
}

std::vector<ToolButton> ToolBarConfig::configuredButtons(const std::u16string& prefix)
{
    KtRegistry config(u"Tessel\\Config");
    const auto count = platform::registry::getValue(config.KeyPath(), prefix + u"Count");
    std::int32_t n = 0;
    if (!count || count->data.size() != sizeof n)
        return {};
    std::memcpy(&n, count->data.data(), sizeof n);
    if (n <= 0)
        return {};
    std::vector<std::int32_t> lists[3];
    const char16_t* names[3] = {u"ID", u"TIP", u"IMG"};
    for (int i = 0; i < 3; ++i) {
        const auto value = platform::registry::getValue(config.KeyPath(), prefix + names[i]);
        if (!value || value->data.size() != std::size_t(n) * sizeof(std::int32_t))
            return {};
        lists[i].resize(std::size_t(n));
        std::memcpy(lists[i].data(), value->data.data(), value->data.size());
    }
    std::vector<ToolButton> buttons;
    for (std::size_t i = 0; i < std::size_t(n); ++i)
        buttons.push_back({lists[0][i], lists[2][i], lists[1][i]});
    return buttons;
}

void ToolBarConfig::fill(Bar bar, const char* normal, const char* hot, const char* disabled,
                         const std::vector<ToolButton>& buttons)
{
    basic::Wn_ImageToolBar* toolBar = bars_[bar];
    const QString folder = QString::fromStdU16String(GetBitmapFolder());
    const QSize size = buttonSize(bar);
    // A missing normal bitmap leaves the toolbar without images: its buttons show their texts.
    toolBar->SetImageLists(size.width(), size.height(), folder + QLatin1String(normal), folder + QLatin1String(hot),
                           folder + QLatin1String(disabled));
    for (const ToolButton& b : buttons) {
        const QString caption = text(b.text);
        toolBar->AddButton(b.image, caption, unsigned(b.commandId), caption);
    }
    toolBar->SetButtonSize(size);
}

int ToolBarConfig::Create(QMainWindow* parent)
{
    if (!parent)
        return -1;
    static const char* const names[kBarCount] = {"toolBarMain", "toolBarEdition", "toolBarMarket", "toolBarZoom",
                                                  "toolBarLink"};
    for (int i = 0; i < kBarCount; ++i) {
        auto* bar = new basic::Wn_ImageToolBar(parent);
        bar->setObjectName(QLatin1String(names[i]));
        bar->setProperty("controlId", kFirstControlId + i);
        bar->setWindowTitle(text(i == Market ? 4 : i == Zoom ? 20 : i == Link ? 2 : i == Edition ? 10 : 0));
        bars_[std::size_t(i)] = bar;
    }
    std::vector<ToolButton> main = configuredButtons(u"ToolBar1_");
    if (main.empty())
        main = builtInButtons(Main, editionName);
    std::vector<ToolButton> edition = configuredButtons(u"ToolBar2_");
    if (edition.empty())
        edition = builtInButtons(Edition, editionName);
    fill(Main, "1.bmp", "11.bmp", "1111.bmp", main);
    fill(Edition, "2.bmp", "22.bmp", "2222.bmp", edition);
    fill(Market, "3.bmp", "33.bmp", "3333.bmp", builtInButtons(Market, editionName));
    fill(Zoom, "zoom-1.bmp", "zoom-2.bmp", "zoom-4.bmp", builtInButtons(Zoom, editionName));
    fill(Link, "LogIn-1.bmp", "LogIn-2.bmp", "LogIn-4.bmp", builtInButtons(Link, editionName));

    for (Bar band : {Main, Edition, Zoom, Link})
        parent->addToolBar(Qt::TopToolBarArea, bars_[band]);
    parent->addToolBarBreak(Qt::TopToolBarArea);
    parent->addToolBar(Qt::TopToolBarArea, bars_[Market]);
    return 1;
}

} // namespace tessel
