// A working foreign order against the demo servers in the foreign edition: its confirmation names
// the foreign account's holder, and the change dialog its report opens reprices it and pulls it,
// each reaching the order server and coming back in the order's report.
#include "foreign_fixture.h"

#include "ordaxis/accounts/dlg_change_price.h"
#include "ordaxis/core/ordaxis_app.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

using namespace foreigntest;
using ordaxis::DlgChangePrice;
using ordaxis::tagORDERREPORT;

namespace {

class ForeignChange : public ForeignTicket {
protected:
    std::string edition() const override { return "BRYX"; }
    // The order requests of an action the server received ('C' change, 'D' cancel), by tag.
    std::vector<std::map<int, std::string>> received(char action) const
    {
        std::vector<std::map<int, std::string>> found;
        for (const std::string& b : sim->receivedBodies())
            if (b.rfind("1=1;", 0) == 0 && b.find(std::string(";6=") + action + ";") != std::string::npos)
                found.push_back(tagsOf(b));
        return found;
    }
    // The foreign order of a key as the control lists it now.
    const tagORDERREPORT* listed(std::string_view key) const
    {
        const auto& rows = control->kernel().ReportRowsS;
        for (int i = 0; i < rows.GetCount(); ++i)
            if (rows.GetAt(i)->merged == 1 && rows.GetAt(i)->KeyNo.view() == key)
                return rows.GetAt(i);
        return nullptr;
    }
};

} // namespace

TEST_F(ForeignChange, AWorkingForeignOrderIsRepricedAndPulledFromItsReport)
{
    boxes.setAnswer(platform::IDOK);
    for (const char* language : {"1033", "2052"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        DlgForeignOrder* t = openTicket();
        ASSERT_NE(t, nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612")));
        t->takePrice(DlgForeignOrder::IDC_TAKE_BUY);
        // A buy well under the market: it stays working at the server.
        const QString market = t->edit(DlgForeignOrder::IDC_BUY_PRICE)->text().remove(QLatin1Char(','));
        const int limit = static_cast<int>(market.toDouble() * 0.8);
        ASSERT_GT(limit, 0) << market.toStdString();
        sim->setPrice("OEI2612", market.toDouble());   // the server's price, over the limit
        t->edit(DlgForeignOrder::IDC_LIMIT)->setText(QString::number(limit));
        t->edit(DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("1"));
        const int before = control->kernel().ReportRowsS.GetCount();
        t->OnSend();
        DlgFProxy* form = confirmation();
        ASSERT_NE(form, nullptr);
        const QImage shot = form->grabForm();
        EXPECT_EQ(form->principal(), QStringLiteral("Demo Foreign")) << "the holder of the foreign account";
        shot.save(QString::fromStdString(scratchFolder("shots")) + QStringLiteral("/foreign_form_holder_%1.png").arg(QLatin1String(language)));
        ASSERT_NO_FATAL_FAILURE(confirmForeign());

        const auto& rows = control->kernel().ReportRowsS;
        ASSERT_TRUE(pump([&] {
            return rows.GetCount() > before && rows.GetAt(before)->merged == 1 && control->CanChangeOrder(*rows.GetAt(before));
        }, 5000)) << "the order never listed as working";
        const std::string key(rows.GetAt(before)->KeyNo.view());
        const std::size_t changes = received('C').size(), cancels = received('D').size();

        {   // Chg Pri typed "-1": a foreign market has no limit-down word, so the text stays as
            // typed and is refused as no number; nothing goes, the list keeps the price.
            DlgChangePrice dialog(*control, *listed(key), DlgChangePrice::IDD);
            dialog.show();
            dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
            EXPECT_EQ(dialog.field(DlgChangePrice::IDC_SYMBOL)->cursorPosition(), 0) << "the commodity's code is out of sight";
            QLineEdit* price = dialog.field(DlgChangePrice::IDC_PRICE);
            price->selectAll();
            QTest::keyClicks(price, QStringLiteral("-1"));
            EXPECT_EQ(price->text(), QStringLiteral("-1"));
            const std::size_t asked = boxes.calls().size();
            EXPECT_FALSE(dialog.OnConfirm());
            ASSERT_EQ(boxes.calls().size(), asked + 1);
            EXPECT_EQ(boxes.calls().back().text, dialog.text(DlgChangePrice::kNotANumber).toStdU16String());
            dialog.grab().save(QString::fromStdString(scratchFolder("shots")) +
                               QStringLiteral("/foreign_change_refused_%1.png").arg(QLatin1String(language)));
            EXPECT_EQ(std::lround(std::atof(std::string(listed(key)->tprice.view()).c_str())), limit);
            // The change below is the first the server gets (checked there, as the link keeps order).
        }
        {   // Chg Pri: limit + 10.
            DlgChangePrice dialog(*control, *listed(key), DlgChangePrice::IDD);
            dialog.show();
            dialog.radio(DlgChangePrice::IDC_PRICE_MODE)->click();
            dialog.field(DlgChangePrice::IDC_PRICE)->setText(QString::number(limit + 10));
            const std::size_t asked = boxes.calls().size();
            EXPECT_TRUE(dialog.OnConfirm());
            for (std::size_t i = asked; i < boxes.calls().size(); ++i)
                EXPECT_NE(boxes.calls()[i].text, dialog.text(DlgChangePrice::kOrderGone).toStdU16String());
            ASSERT_TRUE(pump([&] { return received('C').size() == changes + 1; }, 5000)) << "no change reached the server";
            EXPECT_EQ(received('C').back().at(9), key);
            ASSERT_TRUE(pump([&] {
                const tagORDERREPORT* r = listed(key);
                return r && std::lround(std::atof(std::string(r->tprice.view()).c_str())) == limit + 10;
            }, 5000)) << "the report keeps the old price";
            EXPECT_EQ(received('C').size(), changes + 1) << "the refused change went too";
        }
        {   // Pull All.
            DlgChangePrice dialog(*control, *listed(key), DlgChangePrice::IDD);
            dialog.show();
            QPushButton* pull = dialog.button(DlgChangePrice::IDC_CANCEL_ALL);
            pull->setChecked(true);
            EXPECT_TRUE(dialog.OnConfirm());
            ASSERT_TRUE(pump([&] { return received('D').size() == cancels + 1; }, 5000)) << "no cancellation reached the server";
            EXPECT_EQ(received('D').back().at(9), key);
            ASSERT_TRUE(pump([&] {
                const tagORDERREPORT* r = listed(key);
                return r && !control->CanChangeOrder(*r);
            }, 5000)) << "the pulled order still reads as working";
        }
    }
}
