// The skin editors: the colour swatch list, the quote list's editor and its name prompt.
#include "plotrix/quotelist/quotelist_engine.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"
#include "plotrix/skinedit/edit_skin_dlg.h"
#include "plotrix/skinedit/input_dlg.h"
#include "plotrix/skinedit/kt_col_list.h"

#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace plotrix;
using platform::COLORREF;

namespace {

// Keeps the order in which the boxes were shown, so back() is the latest message.
std::vector<std::u16string> boxTexts(const platform::MessageBoxRecorder& boxes)
{
    std::vector<std::u16string> out;
    for (const platform::MessageBoxCall& c : boxes.calls())
        out.push_back(c.text);
    return out;
}

// Items of the other kind are ignored: after a single colour, the pair calls change neither the
// count nor the colour, and after Clear the same holds the other way round.
TEST(KtColList, TheFirstItemFixesTheModeUntilCleared)
{
    platform::testing::ensureGuiApp();
    KtColList list;
    list.AddColor(0x00FF8040);
    EXPECT_EQ(list.textOf(0), QStringLiteral("C:FF8040"));
    list.AddColorPair(1, 2);
    EXPECT_EQ(list.count(), 1);
    list.SetColorPair(0, 1, 2);
    EXPECT_EQ(list.colorAt(0), 0x00FF8040u);

    list.Clear();
    list.AddColorPair(0x000000FF, 0x00123456);
    list.AddColor(7);
    list.SetColor(0, 7);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.mode(), KtColList::kPairs);
    EXPECT_EQ(list.textOf(0), QStringLiteral("C1:0000FF"));
    EXPECT_EQ(list.secondTextOf(0), QStringLiteral("C2:123456"));
    EXPECT_EQ(list.itemHeight(), 32);
    // A pair list answers black for a single colour, and so does any list beyond its count.
    EXPECT_EQ(list.colorAt(0, 1), 0x00123456u);
    EXPECT_EQ(list.colorAt(5), 0u);
}

// Gives each test a fresh engine and editor, with the choosers and the name prompt replaced by
// answers taken from the members below, so a test sets pickedColor, pickedHeight or typedName and
// then calls the editor's methods directly.
class EditSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        // Each test has a folder named after it, emptied first: a Blue.ktsk left by an earlier run
        // would be refused as a taken name.
        folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/skins/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        dlg.skinFolder = folder.toStdU16String();
        dlg.SetEngine(&engine, true);
        // An empty pickedColor plays the user cancelling; a value is stored and answered with
        // true.
        dlg.choosers.color = [this](QWidget*, COLORREF& c) { return pickedColor ? (c = *pickedColor, true) : false; };
        dlg.choosers.font = [this](QWidget*, platform::LOGFONTW& f) {
            f.lfHeight = pickedHeight;
            return true;
        };
        dlg.askName = [this](QWidget*, std::u16string& name) { return name = typedName, true; };
    }

    // Members are made in order and before SetUp runs, so gui must come ahead of dlg: a widget
    // needs the application object to exist when it is constructed.
    struct GuiApp {
        GuiApp() { platform::testing::ensureGuiApp(); }
    } gui;
    QuoteListEngine engine;
    EditSkinDlg dlg;
    QString folder;
    std::optional<COLORREF> pickedColor;
    int32_t pickedHeight = -30;
    std::u16string typedName = u"Blue";
    platform::MessageBoxRecorder boxes;
};

// Cancelling does not undo a font change: ChangeFont hands it to the engine at once, and reject()
// touches nothing there. Row 1 is used, hence the need for more than one font.
TEST_F(EditSkinTest, AFontChangeReachesTheListAtOnceEvenWhenTheEditorIsCancelled)
{
    ASSERT_GT(dlg.fonts()->count(), 1);
    EXPECT_EQ(dlg.fonts()->count(), int(engine.logFonts().size()));
    dlg.fonts()->item(1)->setSelected(true);
    dlg.ChangeFont();
    dlg.reject();
    EXPECT_EQ(engine.logFonts()[1].lfHeight, -30);
    EXPECT_TRUE(dlg.fonts()->item(1)->text().contains(QStringLiteral("-30")));
}

// Between the choosers and accept() the new colours are only in the lists, which is why the engine
// still equals its earlier copy.
TEST_F(EditSkinTest, ColourChangesReachTheListOnlyWithOk)
{
    const std::vector<COLORREF> before = engine.textColors();
    pickedColor = 0x00112233;
    dlg.baseColors()->item(0)->setSelected(true);
    dlg.ChangeColor();
    dlg.pairColors()->item(1)->setSelected(true);
    dlg.ChangePairColor(1);
    EXPECT_EQ(engine.textColors(), before);
    EXPECT_EQ(dlg.baseColors()->textOf(0), QStringLiteral("C:112233"));
    // Kept to show that editing the second end leaves the first as it was.
    const COLORREF firstOfPair = engine.pairs()[1].first;
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(engine.textColors()[0], 0x00112233u);
    EXPECT_EQ(engine.pairs()[1].second, 0x00112233u);
    EXPECT_EQ(engine.pairs()[1].first, firstOfPair);
    EXPECT_FALSE(engine.sw.busy);
}

// Each of the three calls must show the same message once, so the expected list is text 0 three
// times.
TEST_F(EditSkinTest, ChangeButtonsWithoutASelectionAskForOne)
{
    for (QListWidget* list : {dlg.fonts(), static_cast<QListWidget*>(dlg.baseColors()), static_cast<QListWidget*>(dlg.pairColors())})
        list->clearSelection();
    dlg.ChangeFont();
    dlg.ChangeColor();
    dlg.ChangePairColor(0);
    EXPECT_EQ(boxTexts(boxes), std::vector<std::u16string>(3, dlg.texts().GetText(0)));
}

// The numbers passed to GetText are rows of the editor's texts: 1 is a taken name, 2 a finished
// save, 3 a bad name.
TEST_F(EditSkinTest, SavingANameTwiceIsRefusedAndBadNamesAreRefused)
{
    dlg.SaveAs();
    const QString saved = folder + "Blue.ktsk";
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(boxTexts(boxes).back(), dlg.texts().GetText(2));
    // Loading into a second engine shows that the file holds a skin that can be read back, not
    // just that it exists.
    QuoteListEngine other;
    EXPECT_TRUE(other.LoadColFont(saved.toStdU16String()));

    dlg.SaveAs();
    EXPECT_EQ(boxTexts(boxes).back(), dlg.texts().GetText(1));

    // The names cover both separators, the parent folder and a control character (a tab is 0x09,
    // below 0x20).
    for (const char16_t* bad : {u"../Blue", u"a/b", u"a\\b", u"..", u"tab\there"}) {
        typedName = bad;
        dlg.SaveAs();
        EXPECT_EQ(boxTexts(boxes).back(), dlg.texts().GetText(3)) << QString::fromUtf16(bad).toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Blue.ktsk"});
    EXPECT_FALSE(QFile::exists(folder + "../Blue.ktsk"));
}

// A new dialog's result is already Rejected, so the first check shows that accept() did not go
// through; the same dialog then takes a name and closes with Accepted.
TEST_F(EditSkinTest, AnEmptyNameIsNotAccepted)
{
    InputDlg input;
    input.accept();
    EXPECT_EQ(input.result(), QDialog::Rejected);
    EXPECT_EQ(boxTexts(boxes), std::vector<std::u16string>{u"The name cannot be empty."});
    input.edit()->setText(QStringLiteral("Green"));
    input.accept();
    EXPECT_EQ(input.result(), QDialog::Accepted);
    EXPECT_EQ(input.name(), u"Green");
}

TEST_F(EditSkinTest, Screenshot)
{
    dlg.show();
    dlg.pairColors()->item(2)->setSelected(true);
    dlg.baseColors()->item(1)->setSelected(true);
    const QImage shot = dlg.grab().toImage();
    EXPECT_TRUE(shot.save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/edit_skin_dlg.png"));
    // The swatch of the first base colour shows its colour.
    const QRect first = dlg.baseColors()->visualItemRect(dlg.baseColors()->item(0));
    // Row 0 is left unselected. A point 8 pixels in and halfway down a 24-pixel row lies inside
    // the swatch, which spans x 3 to 39, and off its outline.
    const QPoint inSwatch = dlg.baseColors()->viewport()->mapTo(&dlg, first.topLeft() + QPoint(8, first.height() / 2));
    EXPECT_EQ(shot.pixelColor(inSwatch), platform::toQColor(engine.textColors()[0]));
}

} // namespace

namespace {

TEST(DefSkinEdit, EditsGoBackThroughAPrivateFileThatIsRemoved)
{
    platform::testing::ensureGuiApp();
    QuoteListEngine engine;
    const std::vector<COLORREF> before = engine.textColors();
    std::vector<std::u16string> files;
    SkinAccess access;
    access.colors = engine.textColors();
    access.fonts = engine.logFonts();
    access.apply = [&engine](const std::vector<COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts) {
        // The fonts are described before ApplySkin, which makes them anew; the plain editor knows
        // no pairs, so the engine's own are passed back unchanged.
        for (size_t i = 0; i < fonts.size(); ++i)
            engine.SetFontDescription(int(i), fonts[i]);
        engine.ApplySkin(colors, engine.pairs());
    };
    // Notes the path so the test can look for the file afterwards.
    access.save = [&](const std::u16string& f) { return files.push_back(f), engine.SaveColFont(f); };
    access.load = [&](const std::u16string& f) { return engine.LoadColFont(f); };

    // Cancel: nothing changes and no file is written.
    EXPECT_FALSE(EditSkinRoundTrip(nullptr, access, [](Dlg_DefSkinEdit&) { return int(QDialog::Rejected); }));
    EXPECT_EQ(engine.textColors(), before);
    EXPECT_TRUE(files.empty());

    // Stands in for exec(): it acts as the user would and answers with the code of OK.
    const auto edit = [](Dlg_DefSkinEdit& dlg) {
        EXPECT_EQ(dlg.colorList()->count(), 3);
        EXPECT_TRUE(dlg.fontList()->item(0)->text().startsWith(QStringLiteral("Name:arial Height:")));
        dlg.choosers.color = [](QWidget*, COLORREF& c) { return c = 0x00445566, true; };
        dlg.choosers.font = [](QWidget*, platform::LOGFONTW& f) { return f.lfHeight = 22, true; };
        dlg.ChangeColor();   // nothing selected: nothing happens
        EXPECT_EQ(dlg.colors()[1], dlg.colorList()->colorAt(1));
        dlg.colorList()->item(1)->setSelected(true);
        dlg.ChangeColor();
        dlg.fontList()->item(0)->setSelected(true);
        dlg.ChangeFont();
        EXPECT_TRUE(dlg.fontList()->item(0)->text().startsWith(QStringLiteral("Name:arial Height:22")));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(EditSkinRoundTrip(nullptr, access, edit));
    EXPECT_EQ(engine.textColors()[1], 0x00445566u);
    EXPECT_EQ(engine.logFonts()[0].lfHeight, 22);
    // One save, and the file is gone by the time the call returns.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdU16String(files[0])));
    EXPECT_NE(QString::fromStdU16String(files[0]).indexOf(QDir::tempPath()), -1);
}

// Checks that the dialog can be shown, drawn and stored as an image; no pixel is compared.
TEST(DefSkinEdit, Screenshot)
{
    platform::testing::ensureGuiApp();
    QuoteListEngine engine;
    Dlg_DefSkinEdit dlg;
    dlg.SetColorList(engine.textColors());
    dlg.SetFontList(engine.logFonts());
    dlg.show();
    dlg.colorList()->item(2)->setSelected(true);
    EXPECT_TRUE(dlg.grab().toImage().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/def_skin_edit_dlg.png"));
}

} // namespace
