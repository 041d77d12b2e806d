#pragma once
// DlgFProxy: the printed order form of a foreign futures order. It shows the order in nine rows
// (side, exchange, commodity, quantity, trade type, price, trigger price and kind, condition)
// under a head with the principal, the account, the title and the validity date, in red for a
// buy and blue for a sell. OK appends one line to the day's log, a file named by the server
// date alone in the order-data folder, and hands the order to the control, which sends it as a
// foreign order; Cancel, Esc and the close box hand nothing over.

#include "ordaxis/order-entry/confirmation_form.h"

#include <QStringList>

namespace ordaxis {

class DlgFProxy : public ConfirmationForm {
public:
    enum : int { IDD = 333, IDD_LARGE = 343, IDC_NOTICE = 351 };

    DlgFProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order);

    // The row labels and values of the last paint.
    const QStringList& rowLabels() const { return labels_; }
    const QStringList& rowValues() const { return values_; }
    // The validity text of the last paint ("2026/12/11", "//" without an exchange entry).
    const QString& validity() const { return validity_; }
    // The principal of the last paint: the holder of the order's account.
    const QString& principal() const { return principal_; }
    // The colour of the values: red for a buy, blue otherwise.
    platform::COLORREF valueColour() const { return sideColour_; }
    // The file of a day's log: the order-data folder followed by the date.
    std::string logFile(std::int32_t date) const;

    // The line of the day's log for the confirmed record at that server date and time.
    static std::string LogLine(const OrderStrRecordEx& record, std::int32_t date, std::int32_t time);

protected:
    const Template& templateOf(bool large) const override;
    std::span<const ::KtTextRow> textRows() const override;
    QString caption() const override;
    QString okText() const override;
    QString cancelText() const override;
    void initForm() override;
    void paintForm(platform::Dc& dc, const QRect& client) override;
    std::string logLine(std::int32_t date, std::int32_t time) const override;
    void writeLog(std::int32_t date, const std::string& line) override;
    void completeRecord(OrderStrRecordEx& record) const override;

private:
    QStringList labels_, values_;
    QString validity_;
    QString principal_;
};

} // namespace ordaxis
