/*
 * Brings up the application object over a fresh scratch installation, with a bare QMainWindow in
 * place of the real frame, and gives tests helpers to write layout files and open quote windows.
 * Starting the application calls back into the fixture to make the window and its MDI area, and
 * the quote documents are then built on both. Layout helpers write below the application's data
 * root, so they work only after set-up. Teardown removes the window before the application object
 * that its contents were built on.
 */
#include "child_fixture.h"

#include "platform/tests/gui_test_app.h"
#include "tessel/frame/fade_window.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/shell/tests/scratch_install.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QToolBar>

#include <cstdlib>
#include <fstream>

using namespace tessel;

// A failed ASSERT leaves set-up at that point and gtest still runs TearDown, which therefore has
// to cope with a null window and app.
void ChildTest::SetUp()
{
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    platform::testing::ensureGuiApp();
    const ScratchInstall install = MakeScratchInstall();
    ASSERT_FALSE(install.root.empty()) << "TESSEL_TEST_SCRATCH is not set";
    root_ = install.root;
    std::ofstream(install.programFolder / "Config.ini") << "[Registry]\r\nDefPath=Demo\\\r\n";

    TesselApp::Stages stages;
    stages.createMainFrame = [this](TesselApp&) -> QWidget* {
        window = new QMainWindow;
        window->menuBar()->addMenu(QStringLiteral("&System"));
        window->addToolBar(QStringLiteral("Toolbar 2"))->setObjectName(QStringLiteral("toolBar2"));
        mdi = new QMdiArea(window);
        window->setCentralWidget(mdi);
        window->resize(1000, 760);
        return window;
    };
    app = std::make_unique<TesselApp>(stages);
    ASSERT_TRUE(app->initInstance());
    // The window and MDI area exist only once initInstance has run the main-frame stage, so the
    // host is filled in after it.
    DocumentHost host;
    host.window = window;
    host.mdi = mdi;
    // The lambdas read the fixture's members when called, so docs may be assigned afterwards and a
    // test may set trading or userComIndex after set-up.
    host.command = [this](int id) { docs->OnCommand(id); };
    host.viewContext = [this] { return trading ? trading() : ViewContext(); };
    host.userComIndex = [this] { return userComIndex; };
    docs = new QuoteDocuments(*app, std::move(host));
    QDir().mkpath(QString::fromStdString(app->paths().dataRoot) + QStringLiteral("Quote/Config"));
}

void ChildTest::TearDown()
{
    // Fades still running over the window end with it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<DlgPlvWait*>(w))
            delete w;
    // The QPointer is null if a test already destroyed the window, and deleting null does nothing.
    delete window.data();
    app.reset();
}

QString ChildTest::layoutPath(int n) const
{
    return userLayoutPath(app->paths().dataRoot, n);
}

QString ChildTest::writeLayout(int n, const std::map<int, int>& types)
{
    SegLayout layout;
    layout.BuildStandardScreen();
    // The result of find is used unchecked, so each id in the map must exist in the standard
    // screen, such as pane 5 or 15.
    for (const auto& [id, type] : types)
        layout.find(id)->viewType = std::int16_t(type);
    EXPECT_TRUE(layout.Save(layoutPath(n)));
    return layoutPath(n);
}

void ChildTest::writeEqualShares(int n)
{
    SegLayout layout;
    ASSERT_TRUE(layout.Load(layoutPath(n)));
    std::vector<SegProRecord> records;
    // An item directly under item 0 gets 100 by 33.3, full width and a third of the height; a
    // deeper one gets 33.3 for both.
    for (const _SEGITEM& s : layout.items())
        if (s.parentId != -1 && !s.isSplitterContainer())
            records.push_back({s.id, 0, s.parentId == 0 ? 100.0 : 100.0 / 3, 100.0 / 3});
    const SegFileHeader header{kSegFirstMark, std::int32_t(24 + records.size() * sizeof(SegProRecord)), std::int32_t(records.size()),
                               kSegSecondMark};
    std::ofstream out(std::filesystem::path((layoutPath(n) + QStringLiteral(".pt")).toStdString()), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(records.data()), std::streamsize(records.size() * sizeof(SegProRecord)));
    ASSERT_TRUE(out.good());
}

CChildFrame* ChildTest::openNew()
{
    CChildFrame* child = docs->OnFileNew();
    settle();
    return child;
}

void ChildTest::settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // processEvents alone does not run deleteLater requests made outside an event loop, so
        // they are sent explicitly. The rounds repeat because handling one event can post more.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ChildTest::screenshot(QWidget* w, const QString& name)
{
    if (const char* scratch = std::getenv("TESSEL_TEST_SCRATCH")) {
        QDir().mkpath(QString::fromLocal8Bit(scratch));
        w->grab().save(QString::fromLocal8Bit(scratch) + QLatin1Char('/') + name);
    }
}
