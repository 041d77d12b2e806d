/*
 * Shows web pages in a window with its own toolbar, and builds the addresses of the information
 * service's pages. An address joins a configured host, the path from a row of kPages, a skin word,
 * a commodity code and a language suffix; an unknown kind or unusable host gives an empty one, and
 * nothing is loaded. CWebDlg remembers the last kind in pageKind_, so bus events about a new
 * commodity or skin can reopen the same page through OpenInfoPage. Toolbar and print menu entries
 * reach the browser control through OnCommand and OnSysCommand. Closing only hides the window.
 */
#include "tessel/frame/web_dlg.h"

#include "quonda/drivers/aux_drivers.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg_images.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include "basic/controls/site_control_site.h"
#include "basic/langtext_rows.h"
#include "basic/qtext.h"
#include "platform/bus_record.h"
#include "platform/chinese.h"
#include "platform/language.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

namespace tessel {

using basic::q;

namespace {

constexpr char16_t kPlacement[] = u"WebDlg";
// Code used when no commodity is known; for the institutional kind it selects a page without a
// code.
const QString kNoCommodity = QStringLiteral("999999");

// Indexes into kTexts, so the two must keep the same order. T_LANGUAGE is no caption: it is the
// suffix appended to page addresses.
enum Text : int { T_BACK, T_FORWARD, T_REFRESH, T_STOP, T_CONNECTING, T_COMPLETE, T_PRINTING, T_PROFILE, T_LANGUAGE };
constexpr KtTextRow kTexts[] = {
    {u"Back", u"后退", u"後退"},
    {u"Foward", u"前进", u"前進"},
    {u"Refresh", u"刷新", u"刷新"},
    {u"Stop", u"停止", u"停止"},
    {u"Connecting……", u"连接中……", u"連線中……"},
    {u"Complete", u"完成", u"完成"},
    {u"Printing", u"打印", u"列印"},
    {u"Profile", u"基本资料", u"基本資料"},
    {u"", u"&lang=cn", u"&lang=tw"},
};

// The toolbar's buttons, their pictures and tool tips.
constexpr struct {
    int id;
    WebToolImage image;
    Text tip;
} kButtons[] = {{CWebDlg::ID_BACK, WebToolImage::Back, T_BACK},
                {CWebDlg::ID_FORWARD, WebToolImage::Forward, T_FORWARD},
                {CWebDlg::ID_REFRESH, WebToolImage::Refresh, T_REFRESH},
                {CWebDlg::ID_STOP, WebToolImage::Stop, T_STOP}};

enum class Endpoint { Info, App };
// One row per page kind. For ID_INFO_PAGE_FIRST + 1 with skin 2 and code 1234, InfoPageAddress
// puts /app/dividend.phtml?bgcolor=black&sno=1234 and the language suffix after the host.
struct PageKind {
    int kind;
    Endpoint endpoint;
    const char* before;   // path and query up to the skin word
    const char* after;    // the query after the skin word, followed by the code
};
constexpr PageKind kPages[] = {
    {ID_INFO_PAGE_FIRST, Endpoint::App, "/app/profile.phtml?bgcolor=", "&sno="},
    {ID_INFO_PAGE_FIRST + 1, Endpoint::Info, "/app/dividend.phtml?bgcolor=", "&sno="},
    {ID_INFO_PAGE_FIRST + 2, Endpoint::Info, "/app/holders.phtml?bgcolor=", "&sno="},
    {ID_INFO_PAGE_FIRST + 3, Endpoint::Info, "/info/margin.phtml?bgcolor=", "&sno="},
    {ID_INFO_PAGE_FIRST + 4, Endpoint::Info, "/info/stk_inc.phtml?bgcolor=", "&sno="},
    {ID_INFO_PAGE_FIRST + 5, Endpoint::App, "/app/chips.phtml?bgcolor=", "&sno="},
    {ID_INFO_PAGE_LAST, Endpoint::Info, nullptr, nullptr},
    {ID_MONTHLY_REVENUE, Endpoint::Info, "/info/revenue.phtml?bgcolor=", "&sno="},
    {ID_BROKER_TRADING, Endpoint::Info, "/app/brokers.phtml?type=mth&bgcolor=", "&sno="},
};
// The row of this kind has null path parts, so InfoPageAddress must handle it apart from the rest;
// the row is there so that pageOf, InfoPageKinds and IsInfoPageKind know the kind.
constexpr int kInstitutional = ID_INFO_PAGE_LAST;
constexpr int kFuturesExchange = 2;

const PageKind* pageOf(int kind)
{
    for (const PageKind& p : kPages)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

} // namespace

// Scheme, host and port of a configured base; empty unless it is an http(s) address.
QString InfoBase(const QString& configured)
{
    const QUrl given(configured.trimmed(), QUrl::StrictMode);
    if (!given.isValid() || given.host().isEmpty())
        return QString();
    const QString scheme = given.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    // Built afresh from three parts, so a path, query or user name in the setting is dropped. A
    // setting without a port gives -1, which setPort takes as none.
    QUrl base;
    base.setScheme(scheme);
    base.setHost(given.host());
    base.setPort(given.port());
    return base.toString(QUrl::FullyEncoded);
}

// Any other value, including the 0 used when the host gives no skin, counts as white.
QString SkinWord(int skin)
{
    return skin == 1 ? QStringLiteral("deep") : skin == 2 ? QStringLiteral("black") : QStringLiteral("white");
}

InfoHosts ReadInfoHosts()
{
    // NewsHost stands in for each of the two hosts separately, so one may be configured and the
    // other not.
    const QString news = LinkSetting(u"NewsHost");
    InfoHosts hosts{LinkSetting(u"InfoHost"), LinkSetting(u"AppInfoHost")};
    if (hosts.info.isEmpty())
        hosts.info = news;
    if (hosts.app.isEmpty())
        hosts.app = news;
    return hosts;
}

std::vector<int> InfoPageKinds()
{
    std::vector<int> kinds;
    for (const PageKind& p : kPages)
        kinds.push_back(p.kind);
    return kinds;
}

bool IsInfoPageKind(int kind)
{
    return pageOf(kind) != nullptr;
}

QString InfoPageAddress(int kind, const InfoHosts& hosts, const QString& code, int exchange, int skin,
                        const QString& language)
{
    const PageKind* page = pageOf(kind);
    if (!page)
        return QString();
    const QString base = InfoBase(page->endpoint == Endpoint::App ? hosts.app : hosts.info);
    if (base.isEmpty())
        return QString();
    const QString word = SkinWord(skin);
    // Encoded so that characters such as & or # in a code cannot end the parameter early.
    const QString sno = QString::fromLatin1(QUrl::toPercentEncoding(code));
    if (kind != kInstitutional)
        return base + QLatin1String(page->before) + word + QLatin1String(page->after) + sno + language;
    // This code and the next are tested before the exchange and lead to a page that takes no sno.
    if (code == kNoCommodity)
        return base + QStringLiteral("/info/gstk.phtml?bgcolor=") + word + language;
    if (code == QLatin1String("999998"))
        return base + QStringLiteral("/info/gstk.phtml?bgcolor=") + word + QStringLiteral("&fnsz=12pt&use=8") + language;
    // Skin 1 has its own literal here; the other skins go through the skin word. The parentheses
    // keep the code and language suffix common to both.
    if (exchange == kFuturesExchange)
        return base + (skin == 1 ? QStringLiteral("/info/ftc3.phtml?bgcolor=deep&sno=")
                                 : QStringLiteral("/info/ftc3.phtml?&bgcolor=") + word + QStringLiteral("&sno=")) +
               sno + language;
    return base + QStringLiteral("/info/legal.phtml?bgcolor=") + word + QStringLiteral("&sno=") + sno + language;
}

CWebDlg::CWebDlg(WebDlgHost host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(std::move(host)),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) { return onMessage(msg, lParam); })
{
    setObjectName(QStringLiteral("CWebDlg"));
    KtFillTexts(texts_, kTexts);
    language_ = q(texts_.GetText(T_LANGUAGE));
    setMinimumSize(kMinWidth, kMinHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so layOut does not run
    // before toolBar_ and browser_ exist.
    resize(kMinWidth, kMinHeight);

    toolBar_ = new QToolBar(this);
    toolBar_->setIconSize(QSize(32, 32));
    for (const auto& b : kButtons) {
        if (b.id == ID_REFRESH)
            toolBar_->addSeparator();
        QAction* action = toolBar_->addAction(q(texts_.GetText(b.tip)));
        action->setData(b.id);
        action->setShortcut(b.id == ID_BACK      ? QKeySequence(Qt::ALT | Qt::Key_Left)
                            : b.id == ID_FORWARD ? QKeySequence(Qt::ALT | Qt::Key_Right)
                            : b.id == ID_REFRESH ? QKeySequence(Qt::Key_F5)
                                                 : QKeySequence());
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    // Escape closes the window, as it closes the program's other windows; the page it leaves
    // stops loading.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, [this] {
        OnCommand(ID_STOP);
        close();
    });
    // The action belongs to no menu or toolbar; its shortcut works only once it is added to the
    // window.
    addAction(escape);
    setToolImages();

    // The window's own menu: a separator, then the entries of the shared print menu.
    systemMenu_ = new QMenu(this);
    systemMenu_->setObjectName(QStringLiteral("systemMenu"));
    systemMenu_->addSeparator();
    if (host_.printMenu)
        for (const QAction* entry : host_.printMenu->actions()) {
            // Only plain entries are copied. Each takes over the number in its data, by which
            // OnSysCommand chooses the print command.
            if (entry->isSeparator() || entry->menu())
                continue;
            QAction* action = systemMenu_->addAction(entry->text());
            const int id = entry->data().toInt();
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { OnSysCommand(id); });
        }

    browser_ = new basic::CExplorer1(this);
    browser_->setObjectName(QString::number(IDC_BROWSER));
    // The information service's pages run scripts; they read no local files, open no pop-ups
    // and download nothing.
    browser_->setPageMode(platform::PageMode::Service);
    // A page's script error shows nothing and its later scripts go on.
    basic::CSiteControlSite::Host(*browser_);
    browser_->events().on(platform::DISPID_WB_TITLECHANGE, [this](platform::Args a) {
        if (!a.empty())
            OnTitleChange(q(a[0].toBstr()));
    });
    // The event carries the command and its new state. It keeps Back and Forward in step with the
    // history, and OnCommand relies on that state.
    browser_->events().on(platform::DISPID_WB_COMMANDSTATECHANGE, [this](platform::Args a) {
        if (a.size() < 2)
            return;
        const int command = int(a[0].toInt64());
        if (command == platform::CSC_NAVIGATEBACK || command == platform::CSC_NAVIGATEFORWARD)
            commandAction(command == platform::CSC_NAVIGATEBACK ? ID_BACK : ID_FORWARD)->setEnabled(a[1].toBool());
    });
    // Registration waits until the toolbar and browser exist, because a bus event can lead
    // straight to setToolImages and Navigate.
    if (host_.app) {
        host_.app->addHWnd(wnd_.handle());
        host_.app->state().loadDlgSize(this, kPlacement);
    }
    layOut();
}

CWebDlg::~CWebDlg()
{
    // The handle is withdrawn while wnd_ still exists; members are destroyed only after this body.
    if (host_.app) {
        host_.app->state().saveDlgSize(kPlacement, this, false);
        host_.app->delHWnd(wnd_.handle());
    }
}

// Kind 0 means the kind opened last and handle 0 the host's current commodity; the skin event
// passes both. Once there is a browser the kind is stored even if no page is loaded, so a kind
// outside kPages is remembered too, and a later commodity change then alters only the caption.
void CWebDlg::OpenInfoPage(int kind, std::int64_t hInfo)
{
    if (!browser_->browser())
        return;
    if (kind == 0)
        kind = pageKind_;
    pageKind_ = kind;
    if (hInfo == 0 && host_.currentCommodity)
        hInfo = host_.currentCommodity();
    // Stays in force without a commodity, a kind or the symbol driver; the caption is then left as
    // it was.
    QString code = kNoCommodity;
    int exchange = 0;
    platform::Dispatch* symbol = host_.symbolAux ? host_.symbolAux() : nullptr;
    if (hInfo != 0 && kind != 0 && symbol) {
        // The handle goes in first, since it selects the commodity whose symbol, name and exchange
        // are read next.
        const quonda::SymbolAuxDriver aux(symbol);
        aux.put_Handle(hInfo);
        code = q(aux.get_Symbol());
        setWindowTitle(q(aux.get_Name()));
        exchange = aux.get_Exch();
    }
    const QString address = InfoPageAddress(kind, ReadInfoHosts(), code, exchange, host_.skin ? host_.skin() : 0, language_);
    if (!address.isEmpty())
        browser_->Navigate(address);
}

void CWebDlg::Navigate(const QString& address, const QString& caption)
{
    if (!browser_->browser())
        return;
    browser_->Navigate(address);
    setWindowTitle(caption);
}

// Null when no action has the number. Separators carry no data and read as 0, so 0 cannot serve as
// a button number.
QAction* CWebDlg::commandAction(int id) const
{
    for (QAction* action : toolBar_->actions())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

// The caption in the script of the user's interface: traditional characters for a traditional
// Chinese interface, simplified ones otherwise.
void CWebDlg::OnTitleChange(const QString& title)
{
    // Cut before the conversion, so the limit applies to the title as the page sent it.
    const std::u16string text = title.left(kTitleChars).toStdU16String();
    setWindowTitle(q(platform::isTraditionalChinese(platform::userUiLanguage()) ? platform::toTraditionalChinese(text)
                                                                                : platform::toSimplifiedChinese(text)));
}

void CWebDlg::OnCommand(int id)
{
    switch (id) {
    case ID_BACK:
    case ID_FORWARD:
        if (commandAction(id)->isEnabled())
            id == ID_BACK ? browser_->GoBack() : browser_->GoForward();
        break;
    case ID_REFRESH:
        // There is nothing to reload until a page has an address.
        if (!browser_->get_LocationURL().isEmpty())
            browser_->Refresh();
        break;
    case ID_STOP:
        browser_->Stop();
        break;
    default:
        break;
    }
}

void CWebDlg::OnSysCommand(int id)
{
    // An id other than these three maps to 0 and is ignored, so a print menu entry without a known
    // number does nothing.
    const int command = id == ID_PRINT           ? platform::OLECMDID_PRINT
                        : id == ID_PRINT_PREVIEW ? platform::OLECMDID_PRINTPREVIEW
                        : id == ID_PAGE_SETUP    ? platform::OLECMDID_PAGESETUP
                                                 : 0;
    if (command)
        browser_->ExecWB(command, platform::OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
}

void CWebDlg::contextMenuEvent(QContextMenuEvent* event)
{
    systemMenu_->popup(event->globalPos());
}

platform::LRESULT CWebDlg::onMessage(platform::UINT msg, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSEVENT)
        if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            onBus(*event);
    return 0;
}

// The pictures of the skin's set on the toolbar, over the skin's background.
void CWebDlg::setToolImages()
{
    const int skin = host_.skin ? host_.skin() : 0;
    for (const auto& b : kButtons)
        commandAction(b.id)->setIcon(WebToolIcon(b.image, skin));
    toolBar_->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: 0; }").arg(WebToolBackground(skin).name()));
}

// A commodity or skin change reopens the page of the stored kind; market and news pages stay
// (a commodity change renames their window).
void CWebDlg::onBus(const platform::BusEvent& event)
{
    const auto* change = event.Type == platform::BUS_SYMBOLCHANGE ? platform::busRecord<SymbolChangeRecord>(event) : nullptr;
    if (change) {
        const std::int64_t hInfo = change->firstHandle;
        if (host_.setCurrentCommodity)
            host_.setCurrentCommodity(hInfo);
        OpenInfoPage(0, hInfo);
    } else if (event.Type == platform::BUS_SKIN) {
        setToolImages();
        // A market page is opened again by the frame's command, under that command's caption;
        // reopening it here too would only put the commodity's name over it.
        if (IsInfoPageKind(pageKind_))
            OpenInfoPage(0, 0);
    }
}

void CWebDlg::closeEvent(QCloseEvent* event)
{
    // The window survives closing: it stays registered, keeps its page kind and goes on following
    // bus events while hidden. Its placement is saved in the destructor.
    event->ignore();
    hide();
}

void CWebDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void CWebDlg::layOut()
{
    // A child of a hidden window reports itself invisible, so before the first show the bar still
    // gets its height. It drops to 0 only when the window is visible and the bar alone is hidden.
    const int bar = toolBar_->isVisible() || !isVisible() ? toolBar_->sizeHint().height() : 0;
    toolBar_->setGeometry(0, 0, width(), bar);
    browser_->setGeometry(0, bar, width(), height() - bar);
}

} // namespace tessel
