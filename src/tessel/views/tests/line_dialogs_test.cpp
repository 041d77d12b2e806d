// The drawing defaults dialog and the line list over a real K-line view and drawing-line tool,
// inside a main frame logged in to the demo quote server.
#include "quote_view_test.h"

#include "tessel/shell/set_draw_line_dialog.h"
#include "tessel/views/draw_line_edit.h"
#include "tessel/views/drawline_aux_record.h"
#include "tessel/views/kline_view.h"

#include "linora/lineinfo.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "platform/choosers.h"
#include "platform/msg_wnd.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <optional>

using namespace tessel;

namespace {

constexpr int kStocks = 30;
constexpr std::uint32_t kSeed = 23;

// Sets the interface language for one scope, so it must be constructed before the dialog it is
// meant for. The destructor removes the variable and does not bring back an outer value, so text
// checks that depend on an outer instance belong before a nested one ends.
struct UiLanguage {
    explicit UiLanguage(const char* id) { setenv("TESSEL_UI_LANGUAGE", id, 1); }
    ~UiLanguage() { unsetenv("TESSEL_UI_LANGUAGE"); }
};

// Colour and font choosers that answer as told and count their calls.
struct Choosers {
    // An empty optional answers like a cancelled chooser. The hooks read these fields at each
    // call, so a test can change the answer between two clicks.
    std::optional<platform::COLORREF> colour;
    std::optional<platform::LOGFONTW> font;
    int colours = 0, fonts = 0;
    platform::ColorChooser previousColour;
    platform::FontChooser previousFont;
    Choosers()
    {
        // Both hooks capture this, so the object must stay where it was built until the destructor
        // puts the previous choosers back.
        previousColour = platform::setColorChooser([this](platform::COLORREF, QWidget*) {
            ++colours;
            return colour;
        });
        previousFont = platform::setFontChooser([this](const platform::LOGFONTW&, QWidget*) {
            ++fonts;
            return font;
        });
    }
    ~Choosers()
    {
        platform::setColorChooser(previousColour);
        platform::setFontChooser(previousFont);
    }
};

void click(QWidget& d, const char* button) { d.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

// Turns the integer from GetInfo into a pointer to the tool's own line, so writes through it
// change that line and the caller must not free it. In these tests list 3 holds the lines of the
// record last given to SetAuxInfo, and list 2 those of all records.
linora::LineHeader* line(const penlet::LinoraToolDriver& tool, std::uint32_t i, std::uint32_t list)
{
    return reinterpret_cast<linora::LineHeader*>(static_cast<std::intptr_t>(tool.GetInfo(i, list)));
}

} // namespace

class LineDialogsTest : public QuoteViewTest {
protected:
    LineDialogsTest() : QuoteViewTest(kStocks, kSeed) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be tested here before the frame is used.
        if (HasFatalFailure())
            return;
        frame->resize(1280, 900);
        frame->show();
        // Waits until the code table answers for 2300, so that the tests start with the quote data
        // in place.
        ASSERT_TRUE(pump([this] { return find(1, 0, u"2300") != 0; }));
    }
    std::int64_t find(std::uint16_t exch, std::uint16_t sexc, const std::u16string& code)
    {
        std::int32_t index = 0;
        return frame->quote()->GetHInfo(exch, sexc, code, &index);
    }
    // The caller deletes the returned view, and any tool reference taken from lines() ends with
    // it.
    KLineView* openKLine()
    {
        ViewContext c = docs->viewContext();
        c.techKey = 0;
        c.topWindow = top.handle();
        return open<KLineView>(c);
    }
    LineListNames names() const { return {frame->quote(), docs->viewContext().symbolAux}; }
    platform::Wnd top;
};

TEST_F(LineDialogsTest, TheDefaultsDialogClampsTheWidthAndOkTellsTheChartsWhatTheNextLineTakes)
{
    // Widths are held to 1..50 both when shown and when stored: 75 is shown as 50 and a typed 75
    // is stored as 50, while 0 and an empty field both become 1.
    const struct {
        std::int32_t stored;
        const char* shown;
        const char* typed;
        std::int32_t width;
    } widths[] = {{75, "50", "0", 1}, {0, "1", "75", 50}, {7, "7", "", 1}, {3, "3", "12", 12}};
    for (const auto& w : widths) {
        app->settings().drawing.lineWidth = w.stored;
        // The dialog fills its field from the settings when it is built, so each row needs a new
        // one after its stored width is written.
        SetDrawLineDialog d(*app);
        QLineEdit* field = d.findChild<QLineEdit*>(QStringLiteral("edit1077"));
        EXPECT_EQ(field->text(), QString::fromLatin1(w.shown));
        field->setText(QString::fromLatin1(w.typed));
        click(d, "button1");
        EXPECT_EQ(app->settings().drawing.lineWidth, w.width) << w.typed;
    }

    // Opened before the defaults change, so the new width and colour checked further down can't
    // come from what the view read at its start.
    KLineView* view = openKLine();
    const penlet::LinoraToolDriver& lines = view->lines();
    ASSERT_EQ(lines.GetLineCount(1), 9);
    // A copy, not a reference, because the settings change below. Its width is 12, left by the
    // last row of the table, which differs from the 9 and the 4 typed later.
    const DrawingDefaults before = app->settings().drawing;
    Choosers choosers;
    platform::LOGFONTW big = before.textFont;
    big.lfHeight = -30;
    {
        // Cancel stores nothing, whatever was chosen.
        choosers.colour = platform::rgb(0, 200, 0);
        choosers.font = big;
        SetDrawLineDialog d(*app);
        d.findChild<QLineEdit*>(QStringLiteral("edit1077"))->setText(QStringLiteral("9"));
        click(d, "button1037");
        click(d, "button1039");
        click(d, "button2");
        EXPECT_EQ(app->settings().drawing.lineWidth, before.lineWidth);
        EXPECT_EQ(app->settings().drawing.lineColor, before.lineColor);
        EXPECT_EQ(app->settings().drawing.textFont.lfHeight, before.textFont.lfHeight);
    }
    // Line colour and font chosen, the text colour's chooser cancelled: OK keeps its colour.
    SetDrawLineDialog d(*app);
    d.findChild<QLineEdit*>(QStringLiteral("edit1077"))->setText(QStringLiteral("4"));
    click(d, "button1037");
    click(d, "button1039");
    // Must follow the line colour's click, which still needs the green answer; from here on the
    // colour chooser returns nothing.
    choosers.colour.reset();
    click(d, "button1040");
    // The counts run over both dialogs: one colour call before Cancel plus two here make 3, and
    // one font call in each makes 2.
    EXPECT_EQ(choosers.colours, 3);
    EXPECT_EQ(choosers.fonts, 2);
    click(d, "button1");
    const DrawingDefaults& after = app->settings().drawing;
    EXPECT_EQ(after.lineWidth, 4);
    EXPECT_EQ(after.lineColor, platform::rgb(0, 200, 0));
    EXPECT_EQ(after.textColor, before.textColor);
    EXPECT_EQ(after.textFont.lfHeight, -30);

    // The view heard bus type 24: its next line and label take the new defaults.
    view->OnCommand(50046);
    ASSERT_EQ(lines.GetLineCount(3), 1);
    const auto* segment = reinterpret_cast<const linora::Line*>(line(lines, 0, 3));
    EXPECT_EQ(segment->width, 4);
    EXPECT_EQ(segment->color, platform::rgb(0, 200, 0));
    // The segment was never set to idle, and the label takes its place at index 0. The segment
    // pointer must not be used after this command.
    view->OnCommand(50007);
    const auto* label = reinterpret_cast<const linora::TextLine*>(line(lines, 0, 3));
    // Has to be a fatal check, since the font is read through a cast that only holds for a text
    // line.
    ASSERT_EQ(label->h.type, linora::kText);
    EXPECT_EQ(label->font.lfHeight, -30);
    delete view;

    for (const char* language : {"1033", "2052", "1028"}) {
        UiLanguage ui(language);
        SetDrawLineDialog shown(*app);
        shown.show();
        EXPECT_TRUE(shown.grab().save(scratch(QStringLiteral("dialog197_%1.png").arg(QLatin1String(language)))));
    }
}

TEST_F(LineDialogsTest, TheLineListMarksRowsAndOkDeletesThemWhereTheToolAllowsIt)
{
    UiLanguage english("1033");
    const std::unique_ptr<platform::Dispatch> object = platform::ClassTable::process().create(penlet::linoratool::kClsid);
    ASSERT_NE(object, nullptr);
    // The driver is given a bare pointer, so the object is declared first and outlives it.
    const penlet::LinoraToolDriver tool(object.get());
    // Zero filling matters: copy_n below writes only the code's characters and no terminator. Kind
    // 16 with multiplier 1 is listed as "Daily", kind 15 with multiplier 5 as "5Min".
    DrawLineAuxRecord index{}, sector{};
    std::copy_n(u"999999", 6, index.code);
    index.exch = 1;
    index.periodKind = 16;
    index.multiplier = 1;
    std::copy_n(u"2300", 4, sector.code);
    sector.exch = 1;
    sector.periodKind = 15;
    sector.multiplier = 5;
    // Creates a line for the current record and sets the newest one, at count - 1, to idle, as if
    // its drawing were finished. Tool index 1 gives a segment and 0 a label.
    const auto draw = [&](std::uint32_t toolIndex) {
        tool.CreatLine(toolIndex);
        line(tool, std::uint32_t(tool.GetLineCount(3) - 1), 3)->state = linora::kIdle;
    };
    tool.SetAuxInfo(&index, sizeof index);
    draw(1);
    {
        // One line: no "Clear" row.
        DrawLineEditSheet sheet(tool, names());
        EXPECT_EQ(sheet.page(DrawLinePage::Current)->list()->GetItemCount(), 1);
    }
    // The record set at the time of drawing decides whose line it is. Going to the sector and back
    // leaves list 2 with index segment, sector segment, index label, and list 3 with the two index
    // lines.
    tool.SetAuxInfo(&sector, sizeof sector);
    draw(1);
    tool.SetAuxInfo(&index, sizeof index);
    draw(0);
    ASSERT_EQ(tool.GetLineCount(3), 2);
    ASSERT_EQ(tool.GetLineCount(2), 3);

    {
        DrawLineEditSheet sheet(tool, names());
        basic::KtListCtrl* current = sheet.page(DrawLinePage::Current)->list();
        ASSERT_EQ(current->GetItemCount(), 3);
        // The last line first: the label, then the segment; both of the day chart.
        EXPECT_EQ(current->GetItemText(0, 0), QString::fromStdU16String(tool.GetLineName(1, 3)));
        EXPECT_EQ(current->GetItemText(1, 1), QStringLiteral("999999"));
        EXPECT_FALSE(current->GetItemText(1, 2).isEmpty()) << "the index's name";
        EXPECT_EQ(current->GetItemText(1, 3), QStringLiteral("Daily"));
        EXPECT_EQ(current->GetItemText(1, 4), QStringLiteral("Del"));
        EXPECT_EQ(current->GetItemText(2, 4), QStringLiteral("Clear"));
        basic::KtListCtrl* all = sheet.page(DrawLinePage::All)->list();
        // Newest first: index label, sector segment, index segment, then the "Clear" row, so row 1
        // is the sector's.
        ASSERT_EQ(all->GetItemCount(), 4);
        EXPECT_EQ(all->GetItemText(1, 1), QStringLiteral("2300"));
        EXPECT_EQ(all->GetItemText(1, 3), QStringLiteral("5Min"));

        // "Clear" greys every row; Cancel deletes nothing.
        emit current->cellCommand(2, 4);
        for (int r = 0; r < 3; ++r) {
            EXPECT_TRUE(current->GetItemText(r, 4).isEmpty()) << r;
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(current->GetCellInfo(r, c, false)->textColor, DrawLinePage::kMarked) << r << c;
        }
        sheet.reject();
    }
    EXPECT_EQ(tool.GetLineCount(3), 2);
    EXPECT_EQ(tool.GetLineCount(2), 3);

    {
        // Screenshots of both pages, one row marked.
        UiLanguage chinese("2052");
        DrawLineEditSheet sheet(tool, names());
        sheet.show();
        // This sheet is neither accepted nor rejected, so the mark on row 0 deletes nothing and
        // all three lines remain for the next step.
        emit sheet.page(DrawLinePage::All)->list()->cellCommand(0, 4);
        auto* tabs = sheet.findChild<QTabWidget*>();
        EXPECT_TRUE(sheet.grab().save(scratch(QStringLiteral("line_list_current.png"))));
        tabs->setCurrentIndex(1);
        EXPECT_TRUE(sheet.grab().save(scratch(QStringLiteral("line_list_all.png"))));
    }

    // A line deleted on the chart is not listed among all lines; "Clear" there and OK delete
    // the other commodity's line, and the tool keeps the shown commodity's.
    tool.DeleteLine(3, 0);
    ASSERT_EQ(line(tool, 0, 2)->state, linora::kDeleted);
    {
        DrawLineEditSheet sheet(tool, names());
        basic::KtListCtrl* all = sheet.page(DrawLinePage::All)->list();
        ASSERT_EQ(all->GetItemCount(), 3);
        emit all->cellCommand(2, 4);
        sheet.accept();
    }
    EXPECT_EQ(tool.GetLineCount(2), 2) << "the hidden line and the shown label stay";
    EXPECT_EQ(tool.GetLineCount(3), 1);

    // Two lines marked on the current page: OK deletes both (and never the "Clear" row).
    draw(1);
    {
        DrawLineEditSheet sheet(tool, names());
        basic::KtListCtrl* current = sheet.page(DrawLinePage::Current)->list();
        ASSERT_EQ(current->GetItemCount(), 3);
        emit current->cellCommand(2, 4);
        sheet.accept();
    }
    EXPECT_EQ(tool.GetLineCount(3), 0);
}

// A line keeps in the lines' file the tool name of the language it was drawn in; the list names
// it in the interface's language of the day it is read.
TEST_F(LineDialogsTest, TheLineListNamesLinesDrawnInAnotherLanguageInTheInterfacesOwn)
{
    DrawLineAuxRecord index{};
    std::copy_n(u"999999", 6, index.code);
    index.exch = 1;
    index.periodKind = 16;
    index.multiplier = 1;
    const std::u16string file = scratch(QStringLiteral("lines_drawn_in_english.dat")).toStdU16String();
    // Each call makes a new tool, so the lines read in each language come from the saved file
    // alone.
    const auto makeTool = [] { return platform::ClassTable::process().create(penlet::linoratool::kClsid); };
    {
        UiLanguage english("1033");
        const std::unique_ptr<platform::Dispatch> object = makeTool();
        const penlet::LinoraToolDriver tool(object.get());
        tool.SetAuxInfo(&index, sizeof index);
        for (std::uint32_t toolIndex : {2u, 0u}) {   // a straight line, then a label
            tool.CreatLine(toolIndex);
            line(tool, std::uint32_t(tool.GetLineCount(3) - 1), 3)->state = linora::kIdle;
        }
        ASSERT_TRUE(tool.SaveFile(file));
    }
    const struct {
        const char* language;
        QString straight, label;
    } cases[] = {{"2052", QStringLiteral("直线"), QStringLiteral("文字工具")},
                 {"1028", QStringLiteral("直線"), QStringLiteral("文字工具")},
                 {"1033", QStringLiteral("Straight line"), QStringLiteral("Text")}};
    for (const auto& c : cases) {
        UiLanguage ui(c.language);
        const std::unique_ptr<platform::Dispatch> object = makeTool();
        const penlet::LinoraToolDriver tool(object.get());
        ASSERT_TRUE(tool.LoadFile(file));
        // A new tool has no record yet, and both list 3 and the Current page go by it.
        tool.SetAuxInfo(&index, sizeof index);
        EXPECT_EQ(tool.GetLineName(0, 3), u"Straight line") << "the file keeps the name it was drawn with";
        DrawLineEditSheet sheet(tool, names());
        for (DrawLinePage::Kind kind : {DrawLinePage::Current, DrawLinePage::All}) {
            basic::KtListCtrl* list = sheet.page(kind)->list();
            ASSERT_EQ(list->GetItemCount(), 3) << c.language << " the two lines and the Clear row";
            // The label was drawn last, so it is row 0 and the straight line row 1.
            EXPECT_EQ(list->GetItemText(0, 0), c.label) << c.language;
            EXPECT_EQ(list->GetItemText(1, 0), c.straight) << c.language;
        }
    }
}

TEST_F(LineDialogsTest, AtFiftyLinesTheKLineViewOpensTheLineList)
{
    KLineView* view = openKLine();
    const penlet::LinoraToolDriver& lines = view->lines();
    for (int i = 0; i < 50; ++i) {
        view->OnCommand(50046);
        // Setting each line to idle lets them add up to 50; an unfinished one would give way to
        // the next, as in the defaults test.
        line(lines, std::uint32_t(i), 3)->state = linora::kIdle;
    }
    // The sheet runs modally: it is closed with the first row marked and OK.
    bool listed = false;
    // Queued before the command because OnCommand blocks while the sheet is open; the sheet's own
    // event loop then runs this.
    QTimer::singleShot(0, [&] {
        if (auto* sheet = dynamic_cast<DrawLineEditSheet*>(QApplication::activeModalWidget())) {
            // The 50 lines and the "Clear" row make 51.
            listed = sheet->page(DrawLinePage::Current)->list()->GetItemCount() == 51;
            emit sheet->page(DrawLinePage::Current)->list()->cellCommand(0, 4);
            sheet->accept();
        }
    });
    platform::MessageBoxRecorder boxes;
    view->OnCommand(50046);
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(listed);
    // One line is deleted through the sheet and the command that opened it adds none: 50 - 1 = 49.
    EXPECT_EQ(lines.GetLineCount(3), 49);
    delete view;
}
