// Construction and creation of the main frame.
#include "tessel/frame/main_frame.h"
#include "basic/qtext.h"
#include "quonda/drivers/cdquonda.h"
#include "platform/dispatch_driver.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quonda_lookup.h"


#include "basic/ktregistry.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/language.h"
#include "platform/message_bus.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "plotrix/drivers/ddeaux_ids.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/pane_update.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/clean_shutdown.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/version_info.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>

namespace tessel {

using basic::q;

// Only the texts, the title and the OrderOff flag are read here. The feature makers are just
// stored: OnCreate runs them once the controls and bars they may ask for exist.
CMainFrame::CMainFrame(TesselApp& app, std::vector<FeatureMaker> features)
    : app_(app),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); }),
      panes_(wnd_, msgText_), menus_(app, msgText_), session_(*this), featureHost_(*this),
      featureMakers_(std::move(features))
{
    setObjectName(QStringLiteral("CMainFrame"));
    KtRegistry config(u"Tessel\\Config");
    std::uint8_t off = 0;
    // Without the registry value orderOff_ stays 0, and createControls makes the trading control.
    if (config.ReadByte(u"OrderOff", off))
        orderOff_ = off;
    loadFrameMsgTexts(msgText_);
    loadTitle();
    // The alert watch lists are not part of this program yet; nothing to load.
}

void CMainFrame::loadTitle()
{
    // [versionInfo] Count, then per entry explain<i> (a name ending in 'x' and a language id in
    // hex) and title[<name>]; the entry of the UI language gives the title.
    const std::string ini = KtRegistry::ConfigIniPath();
    // The entry found supplies the name inside the brackets: an entry named "abc" leads to the key
    // title[abc].
    const std::optional<std::u16string> entry =
        findVersionEntry(ini, versionEntryCount(ini), [](int i) { return u"explain" + QString::number(i).toStdU16String(); },
                         versionEntryLanguage(platform::userUiLanguage()));
    char16_t title[260] = {};
    if (entry && platform::profile::readStruct(ini, u"versionInfo", u"title[" + *entry + u"]", title, sizeof title)) {
        // readStruct fills the array as raw bytes (260 characters, 520 bytes), so a full record
        // may carry no terminator. The forced zero keeps the assignment below inside the array.
        title[259] = 0;
        title_ = title;
    }
    if (!title_.empty())
        setWindowTitle(q(title_));
    else if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Tessel"));
}

// Unlike the makers given to the constructor, this one runs at once, so the frame must already be
// built. The command states are refreshed because a new feature can change them.
void CMainFrame::plugFeature(const FeatureMaker& make)
{
    features_.add(make(featureHost_));
    updateCommandStates();
}

// The order of steps matters: bars before menus, controls before the objects that take their
// handles, and all of these before the features. A failure of the panes or toolbars returns -1
// before any control is made; created_ turns true only at the very end.
int CMainFrame::OnCreate()
{
    {
        KtRegistry config(u"Tessel\\Config");
        config.WriteInt64(u"Hwnd", platform::handleToInt(wnd_.handle()));
    }
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);

    editionType_ = platform::profile::readString(KtRegistry::ConfigIniPath(), u"MenuInfo", u"Type", u"", 261);
    setProperty("editionType", q(editionType_));
    // The outside-program interfaces stay closed until the quote server tells the account's level.
    app_.purview().SetLevel(std::nullopt);
    if (!panes_.build(*this, orderOff_))
        return -1;
    buildToolBars();
    if (!toolBars_)
        return -1;
    buildMenus();

    createControls();
    if (app_.settings().debug.serverCmdToFile && quote_->control()) {
        const std::string logFolder = app_.paths().dataRoot + "Quote/Log/";
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, so a folder that cannot
        // be made does not stop the start-up.
        std::filesystem::create_directories(logFolder, ignored);
        pruneServerCmdLogs(logFolder);
        // The log file is named after the quote server's time, not this machine's clock, and to
        // the second.
        const QDateTime serverTime = QDateTime::fromSecsSinceEpoch(quote_->GetServerTime64());
        const QString file = QString::fromStdString(logFolder) + serverTime.toString(QStringLiteral("yyyyMMddHHmmss")) +
                             QStringLiteral(".slog");
        quote_->OpenServerCmdToFile(file.toStdU16String(), false, 0);
    }
    if (app_.settings().debug.showServerCmd && quote_->control())
        quote_->ShowSurveillance(5);

    // order_ is null when orderOff_ is set, and its control may be missing even when order_
    // exists, so both are tested.
    if (order_ && order_->control()) {
        if (auto* window = dynamic_cast<platform::Wnd*>(order_->control())) {
            app_.addHWnd(window->handle());
            app_.watchAllQuotes(window->handle());   // the trading control relays each to its holders
        }
        const std::string dataRoot = platform::toNarrow(QString::fromStdString(app_.paths().dataRoot).toStdU16String());
        // The data path is set before Init(), and the quote control is handed over after it.
        order_->SetOrderPath(dataRoot.c_str());
        order_->Init();
        order_->SetQuoteOcxHandle(quote_->address());
        // aux_ owns the object while comOrder_ only drives it. Keep this entry in place as long as
        // the driver is used; aux_ is declared before the drivers, so they are destroyed first.
        aux_[u"COMOrder"] = platform::ClassTable::process().create(ordaxis::com_order::kClsid);
        comOrder_.attach(aux_[u"COMOrder"].get());
        comOrder_.put(ordaxis::com_order::kOcxHandle, platform::Variant(order_->GetHandle()));
    }
    // This attaches symbolAux_, whose object the lookup below takes, so it cannot move further
    // down.
    createAuxObjects();
    // Stored commodity references (window state) go through this frame's data centre.
    lookup_ = std::make_unique<quonda::QuondaCommodityLookup>(*quote_, symbolAux_.object());
    app_.state().setCommodityLookup(lookup_.get());

    app_.addHWnd(wnd_.handle());
    app_.watchAllQuotes(wnd_.handle());   // the commodity list's prices and the spreadsheet link
    // The features' windows are made in the skin the user chose.
    applySkin();
    for (const FeatureMaker& make : featureMakers_)
        features_.add(make(featureHost_));
    featureMakers_.clear();

    panes_.startTimers();
    session_.createDialog();

    createTray();
    // The lookup must be set by now, since a stored commodity reference is resolved through it.
    app_.currentCommodity = app_.state().loadHInfo(0, 0, u"");
    app_.quoteWindowCommodity = app_.currentCommodity;

    {
        KtRegistry bars(u"Tessel\\UserData");
        // Qt restores only toolbars and docks that already exist, matched by object name, so this
        // comes after the features have added theirs.
        const auto value = platform::registry::getValue(bars.KeyPath(), barStateName());
        if (value && !value->data.empty())
            restoreState(QByteArray(reinterpret_cast<const char*>(value->data.data()), qsizetype(value->data.size())));
    }
    // isHidden() reports an explicit hide. isVisible() would be false for both bars as long as the
    // frame itself is not on screen.
    showBarO_ = !toolBars_->toolBar(ToolBarConfig::Main)->isHidden();
    showBarT_ = !toolBars_->toolBar(ToolBarConfig::Market)->isHidden();
    updateCommandStates();

    qApp->installEventFilter(this);
    created_ = true;
    return 0;
}

void CMainFrame::buildMenus()
{
    FrameMenus::Setup setup;
    setup.window = this;
    setup.toolBars = toolBars_.get();
    setup.trading = !orderOff_;
    setup.sizeItems = editionType_ == u"BRYX";
    setup.command = [this](int id) { OnCommand(id); };
    setup.opened = [this] { updateCommandStates(); };
    menus_.build(setup);
}

// Both controls are created invisible and without text, as they serve only through their methods
// and events. The events are sunk last, when both wrappers are in place.
void CMainFrame::createControls()
{
    quote_ = std::make_unique<quonda::CDQuonda>(this);
    quote_->Create(u"", false, QRect(0, 0, 10, 10), this, quonda::CDQuonda::kControlId);
    if (!orderOff_) {
        order_ = std::make_unique<ordaxis::CDOrdaxis>(this);
        order_->Create(u"", false, QRect(0, 0, 10, 10), this, ordaxis::CDOrdaxis::kControlId);
    }
    sinkEvents();
}

void CMainFrame::createAuxObjects()
{
    platform::ClassTable& classes = platform::ClassTable::process();
    // Without a quote control the helper objects get handle 0.
    const std::int64_t handle = quote_->control() ? quote_->GetHandle() : 0;
    const struct {
        const char16_t* name;
        const char16_t* clsid;
        platform::DispatchDriver* driver;
        platform::DISPID ocxHandle;
    } objects[] = {{u"SymbolAux", quonda::symbolaux::kClsid, &symbolAux_, quonda::symbolaux::kOcxHandle},
                   {u"DDEAux", plotrix::ddeaux::kClsid, &ddeAux_, 0}};
    for (const auto& o : objects) {
        // The map entry takes ownership before the driver attaches, so the driver's pointer
        // remains valid as long as the entry is not replaced.
        auto& slot = aux_[o.name];
        slot = classes.create(o.clsid);
        o.driver->attach(slot.get());
        // An ocxHandle of 0 in the table marks an object that takes no quote handle, as with
        // DDEAux.
        if (o.ocxHandle)
            o.driver->put(o.ocxHandle, platform::Variant(handle));
    }
}

// The pointer is borrowed from aux_, so callers must not delete it. An unknown name gives null.
platform::Dispatch* CMainFrame::auxObject(std::u16string_view name) const
{
    const auto it = aux_.find(name);
    return it == aux_.end() ? nullptr : it->second.get();
}

void CMainFrame::createTray()
{
    tray_ = new QSystemTrayIcon(this);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    tray_->setIcon(icon);
    tray_->setToolTip(title_.empty() ? QStringLiteral("Tessel") : q(title_));
    // The tray pop-up is popup 0 of menu 141.
    trayMenu_ = contextPopup(0);
    tray_->setContextMenu(trayMenu_);
    // Qt's tray signals are turned into the Windows mouse codes, 0x203 for a double click and
    // 0x405 for a click on the balloon, so OnTrayNotify stays the one place that acts on them.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            OnTrayNotify(0x203);
    });
    connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] { OnTrayNotify(0x405); });
    tray_->show();
}

void CMainFrame::applySkin()
{
    KtRegistry user(u"Tessel\\UserData");
    user.ReadInt(u"SkinType", skinType_);
}

std::int64_t CMainFrame::currentCommodity() const
{
    return app_.currentCommodity;
}

std::u16string CMainFrame::barStateName() const
{
    // The edition type is part of the name, so each edition keeps its own bar layout: type "BRYX"
    // gives "TesselMainFromBarBRYX".
    return u"TesselMainFromBar" + editionType_;
}

} // namespace tessel
