// Printing and previewing the picture of a technical-analysis window.
#include "tech_fixture.h"

#include "platform/messagebox.h"
#include "tessel/frame/print_frame.h"
#include "tessel/frame/print_view.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>

using namespace tessel;

namespace {

// Finds the print frame among the application's top-level windows, as the tests hold no pointer to
// one opened by a command. Null means that no print is on screen, which is also how the tests
// learn that it has ended.
PrintFrame* openPrintFrame()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<PrintFrame*>(w))
            return f;
    return nullptr;
}

// Makes the folder if need be and returns a path in it: the folder named by TESSEL_TEST_SCRATCH,
// or the system's temporary one when that is not set.
QString scratchFile(const QString& name)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    const QString folder = scratch ? QString::fromLocal8Bit(scratch) : QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

class PrintTest : public TechWindowTest {
protected:
    PrintTest() : TechWindowTest(4) {}
    void TearDown() override
    {
        // The hook is shared by the whole process, and one left behind could refer to a local of a
        // finished test, such as the flag in the cancelled-dialog test.
        PrintView::printDialogHook() = nullptr;
        // A test may end with its preview still open. The frame goes before the base class takes
        // down the application it works with; deleting null does nothing.
        delete openPrintFrame();
        TechWindowTest::TearDown();
    }
    // Runs the event loop until the print frame has gone (5 s at most).
    bool waitForPrintEnd()
    {
        return pump([] {
            // Qt holds back deleteLater() requests when events are merely processed from outside
            // an event loop, so they are delivered by hand; otherwise a closed frame could linger
            // until the time ran out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return openPrintFrame() == nullptr;
        });
    }
};

} // namespace

TEST(PrintPage, ThePageRoutineDrawsThePictureAsLargeAsThePageAllowsInItsOwnProportions)
{
    TesselApp app;
    QImage picture(40, 20, QImage::Format_RGB32);
    const QColor corners[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // Each painter is a temporary that ends with its statement, as an image takes one active
    // painter at a time. Four quarters in different colours make a mirrored, shifted or cropped
    // picture show.
    QPainter(&picture).fillRect(0, 0, 20, 10, corners[0]);
    QPainter(&picture).fillRect(20, 0, 20, 10, corners[1]);
    QPainter(&picture).fillRect(0, 10, 20, 10, corners[2]);
    QPainter(&picture).fillRect(20, 10, 20, 10, corners[3]);
    app.printSurface = picture;
    app.printArea = picture.rect();
    PrintView view(app, nullptr);
    view.OnInitialUpdate();

    // A tall page for a wide picture: the page's width, half as high, at the top.
    QImage page(300, 500, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        view.OnPrint(painter, page.rect());
    }
    // The picture of 40 x 20 grows 7.5 times to 300 x 150. The samples at y = 147 thus fall in its
    // lower quarters, and the one at y = 160 lies below it on white paper.
    EXPECT_EQ(QColor(page.pixel(2, 2)), corners[0]);
    EXPECT_EQ(QColor(page.pixel(297, 2)), corners[1]);
    EXPECT_EQ(QColor(page.pixel(2, 147)), corners[2]);
    EXPECT_EQ(QColor(page.pixel(297, 147)), corners[3]);
    EXPECT_EQ(QColor(page.pixel(150, 160)), QColor(Qt::white)) << "not stretched down the page";

    // A wide page: the page's height, centred across it.
    const struct {
        QSize picture;
        QRect room;
        QRect fitted;
    } cases[] = {
        {{40, 20}, {0, 0, 300, 500}, {0, 0, 300, 150}},
        {{20, 40}, {0, 0, 500, 300}, {175, 0, 150, 300}},
        {{20, 40}, {10, 20, 500, 300}, {185, 20, 150, 300}},
        {{0, 0}, {0, 0, 500, 300}, {0, 0, 500, 300}},
    };
    // For 20 x 40 in a room of 500 x 300 the height decides: 300 / 40 = 7.5, so the width is 150
    // and the left edge (500 - 150) / 2 = 175. A room starting at (10, 20) moves that to (185,
    // 20). An empty picture has no proportions and gets the whole room.
    for (const auto& c : cases)
        EXPECT_EQ(FitInProportion(c.picture, c.room), c.fitted) << c.picture.width() << "x" << c.picture.height();
}

// The preview's caps-lock, num-lock and scroll-lock indicators are words of the interface's
// language, not English in a Chinese window.
TEST(PrintPage, TheLockIndicatorsReadInTheInterfaceLanguage)
{
    const struct {
        const char* language;
        QStringList words;
    } cases[] = {{"1033", {"CAP", "NUM", "SCRL"}},
                 {"2052", {QString::fromUtf16(u"大写"), QString::fromUtf16(u"数字"), QString::fromUtf16(u"滚动")}},
                 {"1028", {QString::fromUtf16(u"大寫"), QString::fromUtf16(u"數字"), QString::fromUtf16(u"捲動")}}};
    for (const auto& c : cases) {
        // Set before the application object is made, and each language gets an application and a
        // frame of its own.
        qputenv("TESSEL_UI_LANGUAGE", c.language);
        TesselApp app;
        app.printSurface = QImage(320, 200, QImage::Format_RGB32);
        app.printSurface.fill(Qt::white);
        app.printArea = app.printSurface.rect();
        PrintFrame frame(app);
        frame.show();
        frame.view()->OnInitialUpdate();
        QStringList shown;
        // Labels without text are passed over. The rest must match in order as well as in wording.
        for (const QLabel* label : frame.statusBar()->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown << label->text();
        EXPECT_EQ(shown, c.words) << c.language;
        EXPECT_TRUE(frame.grab().save(scratchFile(QStringLiteral("print_frame_%1.png").arg(c.language))));
    }
    // The environment belongs to the process, so the last language would otherwise carry over into
    // later tests.
    qunsetenv("TESSEL_UI_LANGUAGE");
}

TEST_F(PrintTest, APrintRequestWhilePrintingIsRefusedWithTheWindowsTextAndChangesNothing)
{
    // Sets the state of a running print by hand, with no frame open, so that any change to state
    // or title can come from the refused request alone.
    app->printPreviewState = ID_PRINT_SNAPSHOT;
    app->printTitle = QStringLiteral("before");
    w->OnCommand(ID_PREVIEW_SNAPSHOT);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"Status: Printing……");
    EXPECT_EQ(app->printPreviewState, ID_PRINT_SNAPSHOT);
    EXPECT_EQ(app->printTitle, QStringLiteral("before"));
    EXPECT_EQ(openPrintFrame(), nullptr);

    // Print setup is refused the same way while the print is under way.
    frame->OnCommand(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].text, u"Close the print preview can change settings!");
    // No print frame exists that could end this made-up print, so the state is put back here.
    app->printPreviewState = 0;
}

TEST_F(PrintTest, ClosingThePreviewEndsThePrintAtOnceSoTheNextOneCanStart)
{
    w->OnCommand(ID_PREVIEW_SNAPSHOT);
    EXPECT_EQ(app->printPreviewState, ID_PREVIEW_SNAPSHOT);
    EXPECT_EQ(app->printTitle, QStringLiteral("K Chart"));
    PrintFrame* print = openPrintFrame();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->windowTitle(), QStringLiteral("K Chart"));
    EXPECT_EQ(app->printSurface.size(), app->printArea.size());
    EXPECT_FALSE(app->printSurface.isNull());
    // The preview dialog may appear after the command has returned, so the loop runs until the
    // view has one.
    ASSERT_TRUE(pump([print] { return print->view()->previewDialog() != nullptr; }));

    print->view()->previewDialog()->reject();
    QCoreApplication::processEvents();
    // The state is back to 0 after one pass of events, before the wait for the frame's end; a new
    // request depends on that state.
    EXPECT_EQ(app->printPreviewState, 0);
    EXPECT_TRUE(waitForPrintEnd());
    w->OnCommand(ID_PREVIEW_SNAPSHOT);
    EXPECT_EQ(app->printPreviewState, ID_PREVIEW_SNAPSHOT);
    // Both previews ran without a message box, so the second was not refused as a print still
    // under way.
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(PrintTest, APrintToAFileWritesOnePageOfTheWindowAndClosesThePrintFrame)
{
    const QString pdf = scratchFile(QStringLiteral("tech_window_print.pdf"));
    // Removes the result of an earlier run, which could otherwise pass for this one's.
    QFile::remove(pdf);
    // Takes the place of the print dialog: it sets up the printer and returns true as if the user
    // had accepted. It must be in place before the command is sent.
    PrintView::printDialogHook() = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    w->OnCommand(ID_PRINT_SNAPSHOT);
    EXPECT_TRUE(waitForPrintEnd());
    EXPECT_EQ(app->printPreviewState, 0);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects: the [^s] leaves out the "/Type /Pages" node that heads the page tree.
    // Latin-1 turns each byte into one character, so binary parts of the file do no harm to the
    // search.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}

TEST_F(PrintTest, ACancelledPrintDialogClosesThePrintFrameAndEndsThePrint)
{
    bool asked = false;
    // Returning false is the user's Cancel. The flag proves that the print ended by way of the
    // question and not before it.
    PrintView::printDialogHook() = [&asked](QPrinter&) {
        asked = true;
        return false;
    };
    w->OnCommand(ID_PRINT_SNAPSHOT);
    EXPECT_TRUE(waitForPrintEnd());
    EXPECT_TRUE(asked);
    EXPECT_EQ(app->printPreviewState, 0);
}
