#include "ways_in_fixture.h"

#include "basic/ktregistry.h"
#include "brokel/tests/demo_order_server.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_register.h"
#include "penlet/linora_tool.h"
#include "platform/chinese.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/registry.h"
#include "tessel/child/view_types.h"
#include "tessel/compactwin/compact_feature.h"
#include "tessel/frame/menu_table.h"
#include "tessel/notices/notices.h"
#include "tessel/researchwin/info_windows.h"
#include "tessel/scripts/interface_windows.h"
#include "tessel/shell/register_order_windows.h"
#include "tessel/tech/tech_windows.h"
#include "tessel/views/dlg_goods_related.h"
#include "tessel/views/register_views.h"
#include "tessel/watchwin/alerts.h"
#include "universe.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QProcess>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>

using namespace tessel;

QAction* itemIn(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == id)
            return a;
    return nullptr;
}

void shoot(QWidget* w, const QString& name)
{
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name, "PNG"))
        << name.toStdString();
}

namespace {

// Counts the layout requests the application delivers while it watches.
class LayoutRequests : public QObject {
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++delivered;
        return false;
    }
};

// Delivers the layout requests still queued, and those their layouts queue in turn for the
// widgets around them, until none is left: what a change just asked of the layouts (a drop-down
// list given a longer item grows, its bar and window make room) is done, as the event loop does
// it before the window is next painted.
void settleLayouts()
{
    LayoutRequests requests;
    QCoreApplication::instance()->installEventFilter(&requests);
    do {
        requests.delivered = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    } while (requests.delivered > 0);
    QCoreApplication::instance()->removeEventFilter(&requests);
}

} // namespace

void CaptionWalk::look(QWidget& w, const std::string& opener)
{
    if (!seen.insert({&w, opener}).second)
        return;
    // A window is read as the trader sees it. A change made in the event loop's last pass before
    // the walk (the option bar's months box given its waiting text as late basics arrive) has
    // only queued the layout request that gives its control room for it; the loop delivers that
    // request before it paints the window again, so the control is read at the size it is shown.
    settleLayouts();
    // The window's own class: several dialogs without a meta-object of their own read "QDialog".
    const std::string where = opener + " " + typeid(w).name();
    for (const std::string& c : captioncheck::cutCaptions(w))
        cut.push_back(where + ": " + c);
    for (const std::string& c : captioncheck::cutChoices(w))
        cut.push_back(where + ": " + c);
    if (english())
        for (const std::string& c : captioncheck::chineseCaptions(w, data))
            chinese.push_back(where + ": " + c);
    places[where] = captioncheck::captionPlaces(w);
    shoot(&w, QStringLiteral("walk_%1_%2.png").arg(QString::fromStdString(language), QString::fromStdString(opener)));
}

void CaptionWalk::lookAtDrawn(QWidget& w, const std::string& opener, const QStringList& drawn)
{
    std::vector<captioncheck::Caption> captions;
    for (const QString& text : drawn)
        captions.push_back({"draws", text});
    lookAtDrawn(w, opener, captions);
}

void CaptionWalk::lookAtDrawn(QWidget& w, const std::string& opener, const std::vector<captioncheck::Caption>& drawn)
{
    const std::string where = opener + " " + typeid(w).name() + " draws";
    for (const std::string& c : captioncheck::cutOf(drawn))
        cut.push_back(where + ": " + c);
    for (const captioncheck::Caption& c : drawn) {
        if (english() && captioncheck::hasHan(c.text) && !(data && data(c.text)))
            chinese.push_back(where + " \"" + c.text.toStdString() + "\"");
        places[where][c.where] = places[where][c.where] || !c.text.trimmed().isEmpty();
    }
}

void CaptionWalk::lookAtBox(const platform::MessageBoxCall& call)
{
    const std::unique_ptr<QMessageBox> box = platform::makeMessageBox(nullptr, call.text, call.caption, call.type);
    box->show();
    QApplication::processEvents();
    const std::string opener = "box" + std::to_string(++boxes);
    look(*box, opener);
    const int needed = platform::titleBarWidth(box->windowTitle(), box->font());
    if (box->width() < needed)
        cut.push_back(opener + " title \"" + box->windowTitle().toStdString() + "\" " + std::to_string(box->width()) + " < " +
                      std::to_string(needed));
    box->hide();
}

void CaptionWalk::lookAtFileDialog(const platform::FileDialogCall& call)
{
    const std::unique_ptr<QFileDialog> dialog = platform::makeFileDialog(nullptr, call);
    dialog->show();
    QApplication::processEvents();
    const std::string opener = "file-dialog" + std::to_string(++fileDialogs);
    look(*dialog, opener);
    // The kinds of file its list offers read like captions.
    for (const QString& kind : dialog->nameFilters())
        if (english() && captioncheck::hasHan(kind))
            chinese.push_back(opener + " file kind \"" + kind.toStdString() + "\"");
    dialog->hide();
}

void CaptionWalk::lookAtPage(QWidget& w, const std::string& opener, const QString& text)
{
    look(w, opener);
    // An English word: three letters or more, one of them small (a code or a currency is data).
    static const QRegularExpression word(QStringLiteral("(^|[^A-Za-z0-9])([A-Za-z]*[a-z][A-Za-z]*)(?=$|[^A-Za-z0-9])"));
    // A page's address (a demo page shows its own) is data, whatever words it spells.
    static const QRegularExpression address(QStringLiteral("^\\s*(/|https?://)\\S*\\s*$"));
    const bool simplified = language == "2052";
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || address.match(line).hasMatch())
            continue;
        // In a simplified Chinese interface the program writes every name in simplified
        // characters, the commodities' too: a page in traditional ones reads as another
        // interface's.
        if (simplified && QString::fromStdU16String(platform::toSimplifiedChinese(line.toStdU16String())) != line)
            otherScript.push_back(opener + " page: " + line.toStdString());
        if (english()) {
            if (captioncheck::hasHan(line) && !(data && data(line)))
                chinese.push_back(opener + " page: " + line.toStdString());
            continue;
        }
        // A Chinese line may hold a name (a commodity's) and still no English word: the words are
        // read one by one, a name among them as data.
        for (auto m = word.globalMatch(line); m.hasNext();) {
            const QString found = m.next().captured(2);
            if (found.size() >= 3 && !(data && data(found))) {
                englishWords.push_back(opener + " page: " + line.toStdString());
                break;
            }
        }
    }
}

bool CaptionWalk::opened(const std::string& opener) const
{
    return std::any_of(places.begin(), places.end(), [&](const auto& window) { return window.first.rfind(opener + " ", 0) == 0; });
}

bool demoCommodityName(const QString& text)
{
    static const std::vector<QString> names = [] {
        std::set<QString> all;
        const quotesim::Universe market;
        std::vector<QByteArray> big5;
        for (const quotesim::USymbol& u : market.symbols())
            big5.push_back(u.name);
        for (const quotesim::UContract& c : market.contracts())   // an option's name starts with its contract's
            big5.push_back(c.name);
        for (const QByteArray& b : big5) {
            const std::u16string name = platform::toWide(b.toStdString(), 950);
            for (const std::u16string& form : {name, platform::toSimplifiedChinese(name), platform::toTraditionalChinese(name)})
                if (captioncheck::hasHan(QString::fromStdU16String(form)))
                    all.insert(QString::fromStdU16String(form));
        }
        return std::vector<QString>(all.begin(), all.end());
    }();
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return text.contains(n); });
}

std::vector<std::string> missingCaptions(const std::map<std::string, CaptionWalk>& walks)
{
    std::vector<std::string> missing;
    for (const auto& [language, walk] : walks)
        for (const auto& [where, places] : walk.places)
            for (const auto& [other, otherWalk] : walks) {
                const auto theirs = otherWalk.places.find(where);
                if (other == language || theirs == otherWalk.places.end())
                    continue;
                for (const std::string& place : captioncheck::emptyWhereOtherHasText(places, theirs->second))
                    missing.push_back(language + " " + where + ": " + place + " (" + other + " has a caption)");
            }
    return missing;
}

void WaysInTest::SetUp()
{
    static const bool registered = [] {
        ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());
        RegisterOrderWindows(ordaxis::OrderWindowFactories::process());
        penlet::RegisterPenletClasses(platform::ClassTable::process());
        RegisterQuoteViews(ViewTypeTable::process());
        return true;
    }();
    (void)registered;
    MainFrameTest::SetUp();
    startOrderServer();
}

void WaysInTest::startOrderServer()
{
    orderSim.reset();
    orderSim = startDemoOrderServer();
    pointTradingAt(std::to_string(orderSim->port()));
    // The trading module is loaded once per process and reads its server at load; each start is
    // against its own order server, so the module starts again as on a load.
    ordaxis::COrdaxisApp::instance().InitInstance();
}

void WaysInTest::TearDown()
{
    if (app)
        app->CloseAuxWindows();
    MainFrameTest::TearDown();
    orderSim.reset();
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
}

void WaysInTest::setTrading(bool on)
{
    KtRegistry config(u"Tessel\\Config");
    if (on)
        platform::registry::deleteValue(config.KeyPath(), u"OrderOff");
    else
        config.WriteByte(u"OrderOff", 1);
}

bool WaysInTest::startAssembled()
{
    features = {WatchLists::make, classTreeBars(), InterfaceWindows::make, Notices::make, InfoWindows::make, CompactWindow::make, Alerts::make};
    features.insert(features.end(), moreFeatures.begin(), moreFeatures.end());
    if (!startFrame())
        return false;
    docs = QuoteDocuments::attach(*app, *frame);
    InstallTechFrames(*app, frame);
    InstallRelatedGoods(*app, *frame, *docs);
    frame->show();
    frame->resize(1280, 800);
    advance(40);
    return true;
}

void WaysInTest::stopFrame()
{
    app->CloseAuxWindows();
    closeFrame();
    delete frame.data();
    app.reset();
}

bool WaysInTest::activate(QWidget* w)
{
    w->activateWindow();
    return pump([w] { return QApplication::activeWindow() == w; });
}

QWidget* WaysInTest::focused() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : frame.data();
}

ordaxis::COrdaxisCtrl* WaysInTest::trading() const
{
    return dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
}

bool WaysInTest::tradingLogin()
{
    itemIn(frame->menuAt(MenuPlace::Order), 32964)->trigger();
    ordaxis::DlgLogIn* dialog = trading()->loginDialog();
    if (!dialog || !pump([dialog] { return dialog->isVisible(); }))
        return false;
    dialog->passwordEdit()->setText(QStringLiteral("demo1234"));
    dialog->OnLogin();
    return pump([this] { return frame->tradeLoginReady() == 0; });
}

bool WaysInTest::startInLanguage(const char* language)
{
    ::setenv("TESSEL_UI_LANGUAGE", language, 1);
    // Each language a fresh start of the trading module against an order server of its own: no
    // language trades on the orders and positions another left.
    startOrderServer();
    for (const auto& [step, done] : {std::pair<const char*, std::function<bool()>>{"start", [this] { return startAssembled(); }},
                                     {"quote login", [this] { return login(); }},
                                     {"trading login", [this] { return tradingLogin(); }}})
        if (!done()) {
            ADD_FAILURE() << "no " << step << " in " << language;
            return false;
        }
    return true;
}

bool WaysInTest::writeDemoFiles()
{
    const QString folder = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
    const QString bin = QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR"));
    return QProcess::execute(bin + "/demo-layouts", {folder}) == 0 && QProcess::execute(bin + "/column-files", {folder}) == 0;
}

void WaysInTest::openAndLook(CaptionWalk& walk, const std::string& opener, const std::function<void()>& open)
{
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    // An application-modal dialog runs its own loop inside open(): it is read and closed there. A
    // window-modal one (an order form waiting above its window) is shown and returns: it is read
    // with the other new windows below, once what it waits for has come.
    QTimer catcher;
    catcher.setInterval(100);
    QObject::connect(&catcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->windowModality() != Qt::ApplicationModal || walk.seen.count({modal, opener}))
            return;
        walk.look(*modal, opener);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    catcher.start();
    open();
    advance(500);
    catcher.stop();
    bool closed = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.count(w) && !qobject_cast<QMenu*>(w)) {
            closed = true;
            walk.look(*w, opener);
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();   // a form waiting for an answer is answered, not left pending
            else
                w->hide();
        }
    if (closed)
        advance(200);   // what closing a window ends (a pending order form) is over before the next
}

void WaysInTest::walkEveryLanguage(const std::function<void(CaptionWalk&)>& each)
{
    // The toolbars' pictures beside the program, as an installation has them.
    std::filesystem::create_symlink(std::filesystem::path(std::getenv("TESSEL_BIN_DIR")) / "ToolBarBmp",
                                    programFolder_ / "ToolBarBmp");
    std::map<std::string, CaptionWalk> walks;
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(startInLanguage(language));
        CaptionWalk& walk = walks.emplace(language, CaptionWalk(language)).first->second;
        const std::size_t boxesBefore = boxes.calls().size();
        // The file dialogs the walk raises are recorded and cancelled, as the boxes are answered.
        std::vector<platform::FileDialogCall> dialogs;
        struct DialogRecorder {
            explicit DialogRecorder(std::vector<platform::FileDialogCall>& into)
                : previous(platform::setFileDialogHook([&into](const platform::FileDialogCall& call) {
                      into.push_back(call);
                      return std::optional<std::string>();
                  }))
            {
            }
            ~DialogRecorder() { platform::setFileDialogHook(previous); }
            platform::FileDialogHook previous;
        } recorder(dialogs);
        each(walk);
        // The message boxes and file dialogs the walk raised are read too.
        const std::vector<platform::MessageBoxCall> calls = boxes.calls();
        for (std::size_t i = boxesBefore; i < calls.size(); ++i)
            walk.lookAtBox(calls[i]);
        for (const platform::FileDialogCall& dialog : dialogs)
            walk.lookAtFileDialog(dialog);
        EXPECT_EQ(walk.cut, std::vector<std::string>{});
        EXPECT_EQ(walk.chinese, std::vector<std::string>{});
        EXPECT_EQ(walk.englishWords, std::vector<std::string>{});
        EXPECT_EQ(walk.otherScript, std::vector<std::string>{});
        stopFrame();
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    EXPECT_EQ(missingCaptions(walks), std::vector<std::string>{});
}
