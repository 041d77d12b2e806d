// The toolbars' texts, built-in button tables, registry configuration and creation.
#include "tessel/frame/tool_bar_config.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/tool_bar_texts.h"
#include "tessel/shell/frame_commands.h"

#include <QMainWindow>

#include <cstring>

namespace tessel {

namespace {

// fill has no branch for separators: it passes the caption of text 23, "|", to AddButton like any
// other, with command 0 and image 0.
constexpr ToolButton kSep{0, 0, ToolBarConfig::kSeparatorText};

// These three languages are the ones with a bitmap folder of their own. The two lists must stay in
// step, because the size buttonSize picks by this test is also the picture size passed to
// SetImageLists.
bool isChineseUi(std::uint16_t language)
{
    return language == 1028 || language == 2052 || language == 3076;
}

} // namespace

ToolBarConfig::ToolBarConfig()
{
    fillTextTable(texts_, kToolBarButtonTexts);
}

ToolBarConfig::~ToolBarConfig() = default;

QString ToolBarConfig::text(int n)
{
    return text(n, uiLanguage);
}

QString ToolBarConfig::text(int n, std::uint16_t language)
{
    // A language without an entry for n gets the English one, and a number without any entry an
    // empty string, so callers never see null.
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
    // No slash is added, so programFolder must bring its own: "C:/app" would give
    // "C:/appToolBarBmp/EM/".
    return programFolder + sub;
}

std::u16string ToolBarConfig::GetBitmapFolder() const
{
    return ToolBarBitmapFolder(programFolder, uiLanguage);
}

QSize ToolBarConfig::buttonSize(Bar) const
{
    // The zoom buttons are as wide as the others in Chinese too: their pictures carry their
    // captions, as every other button's do.
    return isChineseUi(uiLanguage) ? QSize(68, 27) : QSize(48, 38);
}

// Each entry is command, picture, text number. The picture number counts within the bar's own
// bitmaps, so it means different pictures on different bars: 6 goes with text 6, "Order/Reports",
// on Main but with text 10, "Layout", on Edition. An edition that matches no name gets the general
// set instead of failing.
std::vector<ToolButton> ToolBarConfig::builtInButtons(Bar bar, const std::u16string& edition)
{
    switch (bar) {
    case Main:
        return {{ID_USERCOM_POPUP, 0, 0},    {ID_SHOW_TECH_MENU, 5, 5},    {ID_TREE_AND_LIST, 4, 4},
                {ID_ORDER_MENU, 6, 6},       {ID_SCREENER, 19, 51},        {ID_STRATEGY_ORDER, 8, 19},
                {ID_NEWS_INDEX, 10, 9},      {ID_INVESTMENT_MENU, 17, 48}, {ID_WINDOW_MENU, 15, 46},
                {ID_INTERFACES_MENU, 18, 50}};
    case Edition:
        if (edition == u"RLX")
            return {{ID_LAYOUT_MENU, 6, 10}, {ID_HOME_PAGE, 10, 14}};
        if (edition == u"PWB")
            return {{ID_LAYOUT_MENU, 6, 10}, {ID_USER_SERVICE, 9, 18}, {ID_HOME_PAGE, 8, 17}, {ID_HELP_PAGE, 11, 37}};
        return {{ID_LAYOUT_MENU, 6, 10}, {ID_HOME_PAGE, 4, 15}};
    case Market: {
        std::vector<ToolButton> buttons = {{ID_STOCK_INFO_MENU, 3, 24}, kSep, {ID_DISTRIBUTION_MENU, 6, 27},
                                           {ID_RANKING_MENU, 7, 28},    {ID_GLOBAL_INDEX, 8, 29}, kSep};
        if (edition == u"ZQ-Prime") {
            const ToolButton risk[] = {{ID_RISK_RANK, 9, 30}, {ID_BS_RADAR, 10, 31}, {ID_FINANCIAL_QUERY, 19, 43},
                                       {ID_RISK_REVIEW, 13, 34}, kSep};
            // Goes in after the second separator and brings its own at the end, so the two futures
            // buttons stay a group of their own: 13 entries in this edition, 8 in the others.
            buttons.insert(buttons.end(), std::begin(risk), std::end(risk));
        }
        buttons.push_back({ID_OPTSET_FUTURES, 14, 35});
        buttons.push_back({ID_OPTSET_FUTURES_T1, 16, 41});
        return buttons;
    }
    case Zoom: return {{ID_FONT_ZOOM_IN, 0, 20}, {ID_FONT_ZOOM_OUT, 1, 21}};
    case Link: return {{ID_LINK_MENU, 0, 2}};
    default: return {};
    }
}

// All or nothing: a count or list that is missing or has the wrong size gives an empty result, and
// Create then uses the built-in table. With a count of 3, ID, TIP and IMG must each hold exactly
// 12 bytes.
std::vector<ToolButton> ToolBarConfig::configuredButtons(const std::u16string& prefix)
{
    KtRegistry config(u"Tessel\\Config");
    const auto count = platform::registry::getValue(config.KeyPath(), prefix + u"Count");
    std::int32_t n = 0;
    if (!count || count->data.size() != sizeof n)
        return {};
    std::memcpy(&n, count->data.data(), sizeof n);
    // Must precede the conversions to size_t below, which would turn a negative count into a huge
    // one.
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
    // The lists were read in the order ID, TIP, IMG but ToolButton takes command, image, text,
    // hence index 2 before index 1.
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

// Builds all five bars first, because fill finds its bar through bars_. programFolder, uiLanguage
// and editionName are read during this call, so changing them later leaves the finished bars as
// they are.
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
        // Window titles borrow button texts: Market gets 4, "Commodity", and Main 0, "Portfolio".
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

    // Qt places bars in the order they are added, so the break has to come between these four and
    // Market to start the second row.
    for (Bar band : {Main, Edition, Zoom, Link})
        parent->addToolBar(Qt::TopToolBarArea, bars_[band]);
    parent->addToolBarBreak(Qt::TopToolBarArea);
    parent->addToolBar(Qt::TopToolBarArea, bars_[Market]);
    return 1;
}

} // namespace tessel
