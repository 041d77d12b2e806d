// The watch-list editor in the real frame: the lists it offers, adding from a search, the
// duplicate and full-list reports, removing, moving and renaming, the file the frame writes when
// it closes, Enter in the search edit, the unlimited repeat of a long search and the quote link.
#include "watch_fixture.h"

#include "platform/messagebox.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/dlg_user_com.h"
#include "tessel/watchwin/watch_texts.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace tessel;

namespace {

// Writes the portfolio file of the lists given on the command line, each "name:code/exch/sub,...",
// as the format is written down: count, 42-byte names, per list a count and 84-byte items.
const char kUcdWriter[] = R"(import struct, sys
out = open(sys.argv[1], 'wb')
groups = sys.argv[2:]
out.write(struct.pack('<i', len(groups)))
for g in groups:
    name = g.split(':')[0].encode('utf-16-le')
    out.write(name + b'\0' * (42 - len(name)))
for g in groups:
    items = [i for i in g.split(':')[1].split(',') if i]
    out.write(struct.pack('<i', len(items)))
    for i in items:
        code, exch, sub = i.split('/')
        code = code.encode('utf-16-le')
        out.write(code + b'\0' * (80 - len(code)) + struct.pack('<HH', int(exch), int(sub)))
)";

class DlgUserComTest : public WatchWinTest {
protected:
    void select(QTreeWidget* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int r : rows)
            list->topLevelItem(r)->setSelected(true);
    }
    QString lastBox() const { return boxes.calls().empty() ? QString() : QString::fromStdU16String(boxes.calls().back().text); }
};

TEST_F(DlgUserComTest, EditsTheChosenListInPlaceAndTheFrameWritesItOnClose)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 5)}, {u"Full", codes(1201, 50)}, {u"Spare", {}}}));
    UserCom& com = watchLists()->watchUserCom();
    ASSERT_EQ(com.GroupCount(), 4);
    auto* dlg = new Dlg_UserCom(*app, frame);
    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Portfolio Setting"));
    QStringList offered;
    for (int i = 0; i < dlg->groupCombo()->count(); ++i)
        offered << dlg->groupCombo()->itemText(i);
    EXPECT_EQ(offered, QStringList({"Tech", "Full", "Spare"})) << "the positions group is not offered";
    EXPECT_EQ(column(dlg->groupList()), QStringList({"1101", "1102", "1103", "1104", "1106"}));
    EXPECT_NE(dlg->groupList()->topLevelItem(0)->text(1), QString());

    // Move up with rows 0, 1 and 3: 0 and 1 stay, 3 goes to 2; Move down mirrors it.
    select(dlg->groupList(), {0, 1, 3});
    dlg->MoveUp();
    EXPECT_EQ(symbols(com, 0), QStringList({"1101", "1102", "1104", "1103", "1106"}));
    EXPECT_EQ(column(dlg->groupList()), symbols(com, 0));
    EXPECT_EQ(dlg->groupList()->selectedItems().size(), 3);
    EXPECT_TRUE(dlg->groupList()->topLevelItem(2)->isSelected());
    select(dlg->groupList(), {1, 3, 4});
    dlg->MoveDown();
    EXPECT_EQ(symbols(com, 0), QStringList({"1101", "1104", "1102", "1103", "1106"}));
    EXPECT_TRUE(dlg->groupList()->topLevelItem(2)->isSelected() && dlg->groupList()->topLevelItem(3)->isSelected() &&
                dlg->groupList()->topLevelItem(4)->isSelected());

    // Delete of rows 1 and 3 of five removes exactly those.
    select(dlg->groupList(), {1, 3});
    dlg->DeleteSelected();
    EXPECT_EQ(symbols(com, 0), QStringList({"1101", "1102", "1106"}));

    // Two commodities from a search, added twice: one report names both in quotes.
    dlg->searchEdit()->setText("130");
    const QStringList found = column(dlg->commodityList());
    const int row1 = int(found.indexOf("1301")), row2 = int(found.indexOf("1302"));
    ASSERT_TRUE(row1 >= 0 && row2 == row1 + 1) << found.join(' ').toStdString();
    select(dlg->commodityList(), {row1, row2});
    const QString name1 = dlg->commodityList()->topLevelItem(row1)->text(1), name2 = dlg->commodityList()->topLevelItem(row2)->text(1);
    dlg->AddSelected();
    EXPECT_EQ(symbols(com, 0), QStringList({"1302", "1301", "1101", "1102", "1106"})) << "each goes to the front";
    const std::size_t before = boxes.calls().size();
    dlg->AddSelected();
    ASSERT_EQ(boxes.calls().size(), before + 1);
    EXPECT_EQ(lastBox(), QStringLiteral("\"%1\"\"%2\",Already exist").arg(name1, name2));
    EXPECT_EQ(com.Symbols(0).size(), 5u);

    // Into the full list: both refused, named in text 27.
    dlg->groupCombo()->setCurrentIndex(1);
    EXPECT_EQ(dlg->groupList()->topLevelItemCount(), 50);
    dlg->AddSelected();
    EXPECT_EQ(lastBox(), QStringLiteral("\"%1\"\"%2\",Limit up").arg(name1, name2));
    EXPECT_EQ(boxes.calls().back().type & 0xF0, platform::MB_ICONERROR);
    EXPECT_EQ(com.Symbols(1).size(), 50u);
    WatchWinTest::shoot(dlg, "watch_list_editor_en.png");

    // Rename: 21 characters are refused and the name kept; an empty name is refused too.
    dlg->groupCombo()->setCurrentIndex(2);
    const struct {
        QString name;
        int text;
        QString kept;
    } renames[] = {{QString(21, 'N'), kUcNameTooLong, "Spare"}, {QString(), kUcNameEmpty, "Spare"}, {"Banks", -1, "Banks"}};
    for (const auto& r : renames) {
        const std::size_t shown = boxes.calls().size();
        dlg->Rename();
        EXPECT_TRUE(dlg->nameEdit()->isVisibleTo(dlg) && dlg->groupCombo()->isHidden());
        EXPECT_EQ(dlg->nameEdit()->text(), QStringLiteral("Spare"));
        dlg->nameEdit()->setText(r.name);
        dlg->Rename();
        EXPECT_FALSE(dlg->renaming());
        if (r.text >= 0) {
            ASSERT_EQ(boxes.calls().size(), shown + 1) << r.text;
            EXPECT_EQ(boxes.calls().back().text, dlg->texts().GetText(r.text));
        } else {
            EXPECT_EQ(boxes.calls().size(), shown);
        }
        EXPECT_EQ(com.GroupName(2), r.kept.toStdU16String());
        EXPECT_EQ(dlg->groupCombo()->itemText(2), r.kept);
    }

    // Closing in rename mode asks: Cancel keeps the window, No closes it without the name.
    dlg->Rename();
    dlg->nameEdit()->setText("Never");
    boxes.setAnswer(platform::IDCANCEL);
    dlg->close();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(boxes.calls().back().text, dlg->texts().GetText(kUcSaveNameAsk));
    boxes.setAnswer(platform::IDNO);
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    delete dlg;
    EXPECT_EQ(com.GroupName(2), u"Banks");

    // The frame wrote the lists the editor left: byte for byte the file of the format.
    const QString written = QString::fromStdString(app->paths().dataRoot) + "Quote/Config/demo.ucd";
    const QString expected = QString::fromStdString(root_.string()) + "/expected.ucd";
    const QString script = QString::fromStdString(root_.string()) + "/ucd.py";
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kUcdWriter);
    }
    QStringList full;
    for (const quonda::SymBaseW& s : codes(1201, 50))
        full << QString::fromStdU16String(s.symbol()) + "/1/65535";
    const QStringList args = {script, expected,
                              "Tech:1302/1/65535,1301/1/65535,1101/1/65535,1102/1/65535,1106/1/65535",
                              "Full:" + full.join(','), "Banks:", QString::fromStdU16String(com.GroupName(3)) + ":"};
    ASSERT_EQ(QProcess::execute("python3", args), 0);
    QFile a(written), b(expected);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray got = a.readAll(), want = b.readAll();
    EXPECT_EQ(got.size(), 4 + 4 * 42 + 4 * 4 + 55 * 84);
    // The unused units after each name's terminator carry no meaning: compare names up to it.
    ASSERT_EQ(got.size(), want.size());
    QByteArray gotClean = got, wantClean = want;
    for (int g = 0; g < 4; ++g)
        for (int at = 4 + g * 42, end = at + 42, zero = 0; at < end; at += 2) {
            zero = zero || (got[at] == 0 && got[at + 1] == 0);
            if (zero)
                gotClean[at] = gotClean[at + 1] = wantClean[at] = wantClean[at + 1] = 0;
        }
    EXPECT_EQ(gotClean.toHex(), wantClean.toHex());
}

TEST_F(DlgUserComTest, SearchEnterAndTheLongSearchRepeatedWithoutLimit)
{
    ASSERT_TRUE(startWith({{u"Tech", {}}}));
    UserCom& com = watchLists()->watchUserCom();
    Dlg_UserCom dlg(*app, frame);
    dlg.show();

    // More than a hundred codes begin with "1": the list shows 100, entering it shows them all.
    dlg.searchEdit()->setText("1");
    EXPECT_EQ(dlg.commodityList()->topLevelItemCount(), CommodityPicker::kSearchLimit);
    EXPECT_TRUE(dlg.commodityList()->topLevelItem(0)->isSelected());
    dlg.commodityList()->setFocus();
    ASSERT_TRUE(pump([&] { return dlg.commodityList()->topLevelItemCount() > CommodityPicker::kSearchLimit; }));
    EXPECT_EQ(dlg.commodityList()->topLevelItemCount(), static_cast<int>(dlg.searchResults().size()));

    // Enter with another text only clears the edit; with the first row's code it adds it too.
    dlg.searchEdit()->setFocus();
    ASSERT_TRUE(pump([&] { return dlg.searchEdit()->hasFocus(); }));
    dlg.searchEdit()->setText("130");
    dlg.OnOK();
    EXPECT_TRUE(dlg.searchEdit()->text().isEmpty());
    EXPECT_TRUE(com.Symbols(0).empty());
    dlg.searchEdit()->setText("1301");
    ASSERT_GE(dlg.commodityList()->topLevelItemCount(), 1);
    dlg.OnOK();
    EXPECT_EQ(symbols(com, 0), QStringList({"1301"}));
    EXPECT_TRUE(dlg.searchEdit()->text().isEmpty());
    EXPECT_EQ(column(dlg.groupList()), QStringList({"1301"}));
    EXPECT_TRUE(dlg.isVisible()) << "Enter never closes the editor";
}

TEST_F(DlgUserComTest, EveryControlFollowsTheQuoteLink)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    Dlg_UserCom dlg(*app, frame);
    dlg.show();
    const auto all = [&](bool enabled) {
        for (QWidget* w : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isEnabled() != enabled)
                return false;
        return true;
    };
    EXPECT_TRUE(all(true));
    sim.command("drop");
    ASSERT_TRUE(pump([&] { return all(false); }));
    WatchWinTest::shoot(&dlg, "watch_list_editor_offline_en.png");
    ASSERT_TRUE(pump([this] { return frame->quoteLoggedIn(); }));
    ASSERT_TRUE(pump([&] { return all(true); }));
}

} // namespace
