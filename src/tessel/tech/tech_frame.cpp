// The technical-analysis window: creation, first activation (placement, shares, bar state),
// keeping the shares while resizing, and saving everything when it closes.
#include "tessel/tech/tech_frame.h"

#include "basic/qtext.h"
#include "basic/ktregistry.h"
#include "platform/classtable.h"
#include "platform/registry.h"
#include "quonda/drivers/dispids.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

using basic::q;

} // namespace

// Prepares only what cannot fail; the bars, the client area and the registrations follow in
// OnCreate, which can report failure. The texts are filled before the title that uses them.
// Because the window deletes itself on close, it must be allocated with new.
TechnicalAnalysisFrm::TechnicalAnalysisFrm(TesselApp& app, CMainFrame* mainFrame, int index)
    : app_(app), main_(mainFrame), index_(index),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    FillTechTexts(texts_);
    createAuxObjects();
    baseTitle_ = QStringLiteral("%1 - %2").arg(q(texts_.GetText(kTechTitle))).arg(index_ + 1);
    setWindowTitle(baseTitle_);
    setMinimumSize(kTechMinWidth, kTechMinHeight);
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    setObjectName(QStringLiteral("TechnicalAnalysisFrm%1").arg(index_));
}

// After a normal close OnDestroy has already run and returns at once. For a window deleted without
// closing it does the saving here, while the panes it measures still exist.
TechnicalAnalysisFrm::~TechnicalAnalysisFrm()
{
    OnDestroy();
    // The views hold the window's Aux objects: they go first.
    delete takeCentralWidget();
    client_ = nullptr;
}

void TechnicalAnalysisFrm::createAuxObjects()
{
    platform::ClassTable& classes = platform::ClassTable::process();
    // Without a main frame or a quote control the three Aux objects are still created, but bound
    // to handle 0.
    const std::int64_t handle = main_ && main_->quote() && main_->quote()->control() ? main_->quote()->GetHandle() : 0;
    qtegrpObject_ = classes.create(quonda::qtegrpaux::kClsid);
    symbolObject_ = classes.create(quonda::symbolaux::kClsid);
    quoteObject_ = classes.create(quonda::quoteaux::kClsid);
    qtegrpAux_.attach(qtegrpObject_.get());
    symbolAux_.attach(symbolObject_.get());
    quoteAux_.attach(quoteObject_.get());
    qtegrpAux_.put_OcxHandle(handle);
    symbolAux_.put_OcxHandle(handle);
    quoteAux_.put_OcxHandle(handle);
}

// createSideBars has to run before anything that uses tree_ or list_, which are null until then.
// The client area comes last and its result decides whether creation succeeded.
bool TechnicalAnalysisFrm::OnCreate()
{
    createFuncBar();
    createSideBars();
    createToolTips();
    attachCatalog();
    std::int32_t skin = 0;
    KtRegistry(u"Tessel\\UserData").ReadInt(u"SkinType", skin);
    applySkin(skin);
    app_.addHWnd(wnd_.handle());
    // Its ticks do nothing of their own; the window keeps it while it lives.
    wnd_.setTimer(kTechTimer, kTechTimerMs);
    loadAccelerators();
    buildSystemMenu();
    // The main window's window menu lists the window under its next command id.
    app_.EnterWindowMenu(this);
    return OnCreateClient();
}

void TechnicalAnalysisFrm::createSideBars()
{
    const auto dock = [this](int id, int title) {
        auto* bar = new QDockWidget(q(texts_.GetText(title)), this);
        // QMainWindow saves and restores docks by object name, so changing these ids would make
        // the stored bar state miss its bars.
        bar->setObjectName(QString::number(id));
        bar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        // DockWidgetFloatable is left out, so the user can move a bar between the two sides but
        // not detach it.
        bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        addDockWidget(Qt::LeftDockWidgetArea, bar, Qt::Vertical);
        return bar;
    };
    catalogBar_ = dock(kCatalogBarId, kTechCatalog);
    auto* catalog = new QWidget(catalogBar_);
    auto* box = new QVBoxLayout(catalog);
    box->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(catalog);
    tree_->setObjectName(QString::number(kTreeControlId));
    tree_->setHeaderHidden(true);
    waitText_ = new QLabel(QStringLiteral("Please wait..."), catalog);
    waitText_->setObjectName(QStringLiteral("1098"));
    waitText_->hide();
    box->addWidget(tree_);
    box->addWidget(waitText_);
    catalogBar_->setWidget(catalog);

    listBar_ = dock(kListBarId, kTechList);
    list_ = new QTreeWidget(listBar_);
    list_->setObjectName(QString::number(kListControlId));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({q(texts_.GetText(kTechCode)), q(texts_.GetText(kTechName))});
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    listBar_->setWidget(list_);
    splitDockWidget(catalogBar_, listBar_, Qt::Vertical);
}

// Fills context_ before any pane is created, since the panes are built from it. A layout that does
// not load is no failure and gives a single view; a layout that loads but whose windows cannot be
// created is one.
bool TechnicalAnalysisFrm::OnCreateClient()
{
    client_ = new QWidget(this);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    context_.app = &app_;
    context_.layout = &layout_;
    context_.techKey = index_;
    context_.defaultView = ViewTypeTable::techFrame().classOf(VT_UNSET);
    context_.topWindow = wnd_.handle();
    context_.symbolAux = symbolObject_.get();
    if (main_) {
        context_.tradingControl = main_->order() && main_->order()->control();
        context_.comOrder = main_->auxObject(u"COMOrder");
        context_.quondaWindow = main_->quote() ? main_->quote()->address() : 0;
    }
    // Reads the path the application has set, while layoutPath(), where saveLayout writes, is the
    // window's own. The two can differ, as when a window opens from a shared layout.
    loaded_ = layout_.Load(app_.techFrames().layoutPath());
    if (loaded_) {
        if (!layout_.CreateWindows(client_, context_, &ViewClassForType))
            return false;
        placeRoot();
        // The filter on the splitters lets eventFilter notice the end of a drag.
        for (const QPointer<basic::KtSplitter>& s : layout_.splitters())
            if (s)
                s->installEventFilter(this);
        return true;
    }
    // Without a layout the window shows the placeholder alone.
    single_ = PlaceSingleView(client_, context_.defaultView, context_);
    return true;
}

// The root splitter is not in a Qt layout, so it has to be fitted to the client area by hand
// whenever that area changes.
void TechnicalAnalysisFrm::placeRoot()
{
    if (basic::KtSplitter* root = layout_.root())
        root->setGeometry(client_->rect());
}

QString TechnicalAnalysisFrm::layoutPath() const
{
    return app_.techFrames().GetTechSegPath(number_ >= 0 ? number_ : index_, false);
}

// The number is appended directly to the edition: with no main frame and number 2 the name is
// "TesselMainFrmBar2". closeEvent and ActivateFrame must both use this name to meet the same
// value.
std::u16string TechnicalAnalysisFrm::barStateName() const
{
    const std::u16string edition = main_ ? main_->editionType() : std::u16string();
    return u"TesselMainFrmBar" + edition + QString::number(number_ >= 0 ? number_ : index_).toStdU16String();
}

void TechnicalAnalysisFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The value -2 means the window was never activated. ActivateFrame replaces it before doing
    // anything else, so later shows, including one caused by its own showMaximized(), do not run
    // it again.
    if (number_ == -2)
        ActivateFrame();
}

void TechnicalAnalysisFrm::ActivateFrame()
{
    number_ = app_.FindTechFrame(this);
    if (number_ < 0)
        number_ = index_;
    if (!app_.state().loadFramePlacement(this, number_)) {
        showMaximized();
        // The rows are divided once the window has its maximised size.
        wnd_.postMessage(WM_TECH_FIRSTROWS);
    }
    // Undone in OnDestroy with the same window handle.
    if (main_ && main_->quote() && main_->quote()->control())
        main_->quote()->AddFindSymbolDlg(QString::number(number_).toStdU16String(), platform::handleToInt(wnd_.handle()));
    funcBar_.MaximizeBand(ChartFuncBar::StyleBar);
    // The shares lie beside the layout file, under its path with ".pt" added.
    if (loaded_ && layout_.LoadProportions(layoutPath() + QStringLiteral(".pt")))
        layout_.ApplyProportions();
    KtRegistry bars(u"Tessel\\UserData");
    // The length of a saved bar state varies, so the value is fetched with its own length instead
    // of being read into a buffer of fixed size.
    const auto value = platform::registry::getValue(bars.KeyPath(), barStateName());
    if (value && !value->data.empty())
        restoreState(QByteArray(reinterpret_cast<const char*>(value->data.data()), qsizetype(value->data.size())));
    // Taken after restoreState, which may have shown or hidden the bars; OnDestroy stores these
    // two flags.
    showBarO_ = barOVisible() ? 1 : 0;
    showBarT_ = barTVisible() ? 1 : 0;
    updateRadioMarks();
    registerPeriodTips();
}

void TechnicalAnalysisFrm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Resizes before activation are ignored, as the shares have not been read yet. Afterwards the
    // shares are applied through a posted message, once the resize has been handled.
    if (number_ != -2) {
        funcBar_.MaximizeBand(ChartFuncBar::StyleBar);
        wnd_.postMessage(WM_TECH_APPLY);
    }
}

bool TechnicalAnalysisFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The root takes the new client size first, so that the shares divide the new area and not the
    // old one.
    if (watched == client_ && event->type() == QEvent::Resize) {
        placeRoot();
        layout_.ApplyProportions();
    } else if (event->type() == QEvent::MouseButtonRelease && layout_.IsSplitterWnd(watched) &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The filter runs before the splitter sees the release, so measuring is posted and finds
        // the panes where the drag left them. The event itself is passed on, not swallowed.
        wnd_.postMessage(WM_TECH_PROPORTIONS);
        platform::BusEvent split{platform::BUS_TECHSPLIT, 0, nullptr};
        app_.sendBusEvent(&split, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), wnd_.handle());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TechnicalAnalysisFrm::closeEvent(QCloseEvent* event)
{
    // The bar state is captured and written here, while the window is still whole; OnDestroy does
    // not write it.
    const QByteArray bars = saveState();
    KtRegistry(u"Tessel\\UserData").WriteBinary(barStateName(), bars.constData(), static_cast<std::uint32_t>(bars.size()));
    OnDestroy();
    QMainWindow::closeEvent(event);
}

void TechnicalAnalysisFrm::OnDestroy()
{
    if (destroyed_)
        return;
    // Set before the work starts, since both closeEvent and the destructor come through here and
    // the removals and saves must happen once.
    destroyed_ = true;
    closeTopRequest();
    wnd_.killTimer(kTechTimer);
    app_.delHWnd(wnd_.handle());
    if (main_ && main_->quote() && main_->quote()->control())
        main_->quote()->DelFindSymbolDlg(platform::handleToInt(wnd_.handle()));
    saveLayout();
    // A window that was never shown still has number -2 and saves under its index.
    const int key = number_ >= 0 ? number_ : index_;
    // The flags use second key number 0 and the placement uses -1, so window 2 has them in
    // "AuxData:2:0" and "AuxData:2:-1".
    app_.state().saveAuxData(1, u"m_IsShowBarO", key, 0, &showBarO_);
    app_.state().saveAuxData(1, u"m_IsShowBarT", key, 0, &showBarT_);
    app_.state().saveFramePlacement(this, key);
}

void TechnicalAnalysisFrm::saveLayout()
{
    // A window whose layout did not load has nothing of the user's to keep: an empty table
    // written now would hide the shared layout from the next opening.
    if (!loaded_)
        return;
    basic::KtSplitter* root = layout_.root();
    // The last argument is true only when the root has a real area; a minimised or never laid out
    // window has no pane sizes from which shares could be measured.
    SaveLayoutFiles(layout_, layoutPath(), root && !isMinimized() && root->width() > 0 && root->height() > 0);
}

platform::LRESULT TechnicalAnalysisFrm::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    // ComputeProportions takes the shares from the panes as they stand, and ApplyProportions sizes
    // the panes from the shares. Swapping them would undo a drag or lose the shares on a resize.
    case WM_TECH_PROPORTIONS:
        layout_.ComputeProportions(0);
        return 0;
    case WM_TECH_APPLY:
        layout_.ApplyProportions();
        return 0;
    case WM_TECH_FIRSTROWS:
        // The root must fill the maximised window before the rows are laid out, and the shares are
        // measured last so that later resizes keep these rows.
        placeRoot();
        funcBar_.LayoutViews(ID_TECH_ROWS_4);
        layout_.ComputeProportions(0);
        return 0;
    case WM_TECH_CHECKBUTTON:
        funcBar_.CheckButton(ChartFuncBar::PeriodBar, static_cast<unsigned>(wParam));
        return 0;
    case platform::WM_BUSREPOST:
        return platform::repostBusEvent(wnd_, lParam);
    case platform::WM_BUSEVENT:
        // lParam carries the address of the bus record and wParam the sender. A null record is
        // skipped but still answered with 1.
        if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            OnBusMessage(*event, wParam);
        return 1;
    default:
        return 0;
    }
}

} // namespace tessel
