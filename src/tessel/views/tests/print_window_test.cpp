// The main window's print command over a quote window of three bands of views: the picture is
// the whole quote window as it shows, and the page holds it in its own proportions.
#include "quote_view_test.h"

#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/print_frame.h"
#include "tessel/frame/print_view.h"
#include "tessel/shell/layout/layout_files.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>

using namespace tessel;

namespace {

class PrintWindowTest : public QuoteViewTest {
protected:
    PrintWindowTest() : QuoteViewTest(12, 7) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // A quote list, five levels and trades; intraday, K-line and price-volume; market views.
        SegLayout layout;
        layout.BuildStandardScreen();
        for (const auto& [pane, type] : std::map<int, int>{{5, 1}, {6, 2}, {7, 5}, {9, 11}, {10, 12}, {11, 6}, {13, 14}, {14, 15}, {15, 16}})
            layout.find(pane)->viewType = std::int16_t(type);
        ASSERT_TRUE(layout.Save(userLayoutPath(app->paths().dataRoot, 1)));
    }
    void TearDown() override
    {
        PrintView::printDialogHook() = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<PrintFrame*>(w))
                delete w;
        QuoteViewTest::TearDown();
    }
};

} // namespace

TEST_F(PrintWindowTest, PrintTakesTheWholeQuoteWindowAndThePageKeepsItsProportions)
{
    frame->resize(1400, 900);
    frame->show();
    frame->OnCommand(ID_FILE_NEW);
    advance(100);
    docs->OnCommand(ID_LAYOUT_AUTO);   // three bands, a third of the height each
    advance(1500);
    CChildFrame* child = docs->activeChild();
    ASSERT_NE(child, nullptr);
    ASSERT_GT(child->client()->height(), 400);

    const QString scratch = QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH"));
    const QString pdf = scratch + QStringLiteral("/quote_window_print.pdf");
    QFile::remove(pdf);
    PrintView::printDialogHook() = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    frame->OnCommand(ID_PRINT_SNAPSHOT);
    ASSERT_TRUE(pump([this] { return app->printPreviewState == 0; }));
    // Every band of the window, not the band of the active view.
    EXPECT_EQ(app->printArea.size(), child->client()->size());
    EXPECT_EQ(app->printSurface.size(), child->client()->size());
    EXPECT_TRUE(QFile::exists(pdf));

    // The page as the printer gets it: the window across the page's width, in its proportions,
    // the rest of the page left blank.
    PrintView view(*app, nullptr);
    view.OnInitialUpdate();
    QImage page(827, 1169, QImage::Format_RGB32);   // A4 at 100 dots per inch
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        view.OnPrint(painter, page.rect());
    }
    EXPECT_TRUE(page.save(scratch + QStringLiteral("/quote_window_print_page.png")));
    const int pictureHeight = page.width() * app->printArea.height() / app->printArea.width();
    EXPECT_EQ(QColor(page.pixel(page.width() / 2, pictureHeight + 20)), QColor(Qt::white));
    int inked = 0;   // the last band's views are on the page
    for (int y = pictureHeight * 2 / 3 + 5; y < pictureHeight - 5; ++y)
        for (int x = 0; x < page.width(); ++x)
            inked += page.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_GT(inked, page.width() * 10);
    app->printPreviewState = 0;
}
