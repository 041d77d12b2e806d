#pragma once
// CStrategyLogDlg: the reader of the price-watching logs that the strategy order window writes
// to "Order/Record/<name>.txt" below the trading control's data folder. A calendar picks the
// day, a sorted drop-down lists the day's logs (files whose name holds the day as
// "yyyy-MM-dd") and a read-only view shows the chosen one. The strategy order window makes it
// modelessly with the control, centres and shows it.

#include <QDialog>
#include <QString>

class QCalendarWidget;
class QComboBox;
class QPlainTextEdit;

namespace ordaxis {

class COrdaxisCtrl;

class CStrategyLogDlg : public QDialog {
public:
    static constexpr int IDD = 398;
    static constexpr int IDC_CALENDAR = 596;
    static constexpr int IDC_FILES = 219;
    static constexpr int IDC_VIEW = 597;

    // The calendar opens on the data centre's server day (the local day without one).
    CStrategyLogDlg(COrdaxisCtrl& control, QWidget* parent);

    // The selected day, "yyyy-MM-dd".
    const QString& day() const { return day_; }
    QCalendarWidget* calendar() const { return calendar_; }
    QComboBox* files() const { return files_; }
    QPlainTextEdit* view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString recordFolder() const;
    void selectDay();
    void listDay();
    void showFile();
    void layoutControls();

    COrdaxisCtrl& control_;
    QCalendarWidget* calendar_;
    QComboBox* files_;
    QPlainTextEdit* view_;
    QString day_;
};

} // namespace ordaxis
