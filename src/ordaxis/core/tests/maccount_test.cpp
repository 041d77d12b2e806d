// The multi-account list and its account form, without a server: what Add, Edit and Delete do to
// the control's list, the form's checks and layout, and the branches the order server names.
#include "control_fixture.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/maccount_dlg.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Holds a control and its multi-account window. The account form is never run by hand: the tests
// replace the window's runForm hook and fill the form in code.
class MAccountTest : public ControlTest {
protected:
    void SetUp() override
    {
        makeControl();
        // Written before any form is made, because the form's layout depends on this setting: with
        // 0 it has no certificate rows.
        KtRegistry(u"Order\\Link").WriteInt(u"CAType", 0);
        list = std::make_unique<Dlg_MAccountSet>();
        list->setOwner(control.get());
        list->Create();
    }
    void TearDown() override
    {
        // The list was given a plain pointer to the control as its owner, so it goes before the
        // control does.
        list.reset();
        ControlTest::TearDown();
    }
    // Answers the next form with these texts.
    void answerForm(const char16_t* account, const char16_t* password)
    {
        // The pointers are copied, not the texts, so callers pass literals. The hook stays in
        // place until the next answerForm, and a second OnAdd gets the same answers. If OnOK
        // refuses the input, result() is still the rejected value a QDialog starts with.
        list->runForm = [=](Dlg_MAccountInfo& form) {
            form.OnInitDialog();
            form.accountEdit()->setText(QString::fromStdU16String(account));
            form.passwordEdit()->setText(QString::fromStdU16String(password));
            // No server has named a branch here, so the list has nothing to pick from; the box is
            // made editable because setEditText works only on an editable one.
            form.branchBox()->setEditable(true);
            form.branchBox()->setEditText(QStringLiteral("9A95"));
            form.OnOK();
            return form.result();
        };
    }
    ScopedUiLanguage traditional{"1028"};
    platform::MessageBoxRecorder boxes;
    std::unique_ptr<Dlg_MAccountSet> list;
};

QString cell(Dlg_MAccountSet& list, int row, int column)
{
    return list.list().GetItemText(row, column);
}

} // namespace

TEST_F(MAccountTest, AddEditAndDeleteKeepTheControlsListAndTheRows)
{
    answerForm(u"0055555", u"pw");
    list->OnAdd();
    ASSERT_EQ(control->mAccounts().GetCount(), 1);
    const _KT_MACCOUNTINFO* entry = control->mAccounts().GetAt(0);
    EXPECT_EQ(std::u16string(entry->account), u"0055555");
    EXPECT_EQ(std::u16string(entry->status), u"未登錄");
    ASSERT_EQ(list->list().GetItemCount(), 1);
    // The account column joins branch and account with a dash.
    EXPECT_EQ(cell(*list, 0, Dlg_MAccountSet::kColAccount), QStringLiteral("9A95-0055555"));
    EXPECT_EQ(cell(*list, 0, Dlg_MAccountSet::kColEdit), QStringLiteral("編輯"));

    // The same account again: text 6, the form stays open, nothing is added.
    list->OnAdd();
    EXPECT_EQ(boxes.calls().back().text, u"此交易帳號已存在交易帳號列表中!");
    EXPECT_EQ(control->mAccounts().GetCount(), 1);

    // Edit: text 20 first, then the row says "not logged in" whatever it said.
    control->mAccounts().GetAt(0)->loggedIn = 1;
    // The form now gives another account, so the edit has to change the entry in place. The entry
    // was marked as logged in just before, which makes the 0 checked below a real change.
    answerForm(u"0066666", u"pw2");
    list->OnEdit(0);
    EXPECT_NE(std::find_if(boxes.calls().begin(), boxes.calls().end(),
                           [](const auto& c) { return c.text == u"資料編輯在下次登入下單後方可生效"; }),
              boxes.calls().end());
    EXPECT_EQ(std::u16string(control->mAccounts().GetAt(0)->account), u"0066666");
    EXPECT_EQ(control->mAccounts().GetAt(0)->loggedIn, 0);
    EXPECT_EQ(cell(*list, 0, Dlg_MAccountSet::kColState), QStringLiteral("未登錄"));

    // Delete: logged out (even when it is not logged in) and gone.
    list->OnDelete(0);
    EXPECT_EQ(control->mAccounts().GetCount(), 0);
    EXPECT_EQ(list->list().GetItemCount(), 0);
}

TEST_F(MAccountTest, EnglishHeadingsAndLoginStatesAreEachNamed)
{
    ScopedUiLanguage english{"1033"};
    // The list from SetUp was created in traditional Chinese, so a new one is made under the
    // English setting. The window is replaced, but the control and its accounts stay the same.
    list = std::make_unique<Dlg_MAccountSet>();
    list->setOwner(control.get());
    list->Create();
    answerForm(u"0055555", u"pw");
    list->OnAdd();
    QStringList headings;
    for (int c = Dlg_MAccountSet::kColAccount; c <= Dlg_MAccountSet::kColDelete; ++c)
        headings << list->list().header().GetItemText(c);
    EXPECT_EQ(headings, (QStringList{"Account", "Login Info", "Account Type", "Cert. Valid Until", "Cert. Info",
                                     "Edit", "Delete"}));
    EXPECT_EQ(cell(*list, 0, Dlg_MAccountSet::kColState), QStringLiteral("Not logged in"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Multi-account settings"));
    // findChildren also looks inside nested widgets, so this holds the whole window to a single
    // button; editing and deleting are cells of the list.
    const QList<QPushButton*> buttons = list->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Add"));
    list->resize(list->sizeHint().expandedTo(QSize(640, 200)));
    EXPECT_TRUE(list->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) +
                                  "/maccount_list_english.png"));
}

TEST_F(MAccountTest, TheFormDropsItsCertificateFieldsAndTakesTheServersBranches)
{
    // One form is set up with type 2 and one with type 0, so the difference in height can be
    // measured. The setting has to be written before each form is made.
    KtRegistry(u"Order\\Link").WriteInt(u"CAType", 2);
    Dlg_MAccountInfo withCert;
    withCert.setOwner(control.get());
    withCert.OnInitDialog();
    KtRegistry(u"Order\\Link").WriteInt(u"CAType", 0);
    Dlg_MAccountInfo form;
    form.setOwner(control.get());
    form.OnInitDialog();
    // Children of a window that is not shown count as invisible, so without this the check on the
    // certificate field would pass for any layout.
    form.show();
    EXPECT_EQ(withCert.height() - form.height(), Dlg_MAccountInfo::kCertRows);
    EXPECT_FALSE(form.certPathEdit()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to step below it and 10
    // for the gap. A field at y 50 with height 20 ends at row 69, and the button belongs at 80.
    EXPECT_EQ(form.okButton()->y(), form.passwordEdit()->geometry().bottom() + 1 + 10);
    EXPECT_EQ(form.okButton()->height(), 20);

    // Branch notices (532) from the order server fill both boxes.
    for (const char* text : {R"({"Bhno":"9A95","LType":"T"})", R"({"Bhno":"F000000","LType":"F"})", "not json"}) {
        // The notice lives for one turn of the loop and travels as an address in an integer, so it
        // must have been read by the time BroadcastBus returns.
        ActiveEventRecord notice;
        notice.Type = 532;
        notice.Msg.Assign(text);
        control->BroadcastBus(BUS_ORD_ACTIVE, sizeof notice, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&notice)));
    }
    // Two entries from three notices: the text that is not JSON adds nothing.
    ASSERT_EQ(form.branchBox()->count(), 2);
    ASSERT_EQ(form.typeBox()->count(), 2);
    EXPECT_EQ(form.typeBox()->itemText(1), QStringLiteral("期貨帳號"));
    form.branchBox()->setCurrentIndex(1);
    EXPECT_EQ(form.typeBox()->currentIndex(), 1) << "the account type follows the branch";
    form.accountEdit()->setText(QStringLiteral("9801234"));
    form.passwordEdit()->setText(QStringLiteral("pw"));
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(form.grab().save(QString::fromLocal8Bit(scratch) + "/maccount_form.png"));
    // There is no server to log in to, so the form is told not to try, and OnOK accepts on its own
    // checks alone.
    form.loginOnOk = 0;
    form.OnOK();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.branch(), u"F000000");
}
