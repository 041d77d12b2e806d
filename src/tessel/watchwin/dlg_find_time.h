#pragma once
// Dlg_FindTimeInPage: the user types a time of day (hhmm) and the paged tick list of a detail
// quote moves to the page that holds it. The day is the last tick's, or the day before when
// the time lies after the last tick. The dialog stays open for further searches.

#include "basic/langtext.h"
#include "plotrix/drivers/panel_drivers.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace tessel {

class Dlg_FindTimeInPage : public QDialog {
public:
    enum ControlId : int { IDC_TIME = 1085, IDC_DATE = 1084, IDC_SEARCH = 1042, IDC_CLOSE = 2 };
    // The tick list's Aux object (not owned); without one the dialog does nothing.
    explicit Dlg_FindTimeInPage(platform::Dispatch* detailAux, QWidget* parent = nullptr);

    // Enter searches; only Close and Esc end the dialog.
    void accept() override { search(); }
    void search();

    // The time of day and date the next search asks for, as typed and clamped.
    struct Moment {
        int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    };
    const Moment& moment() const { return moment_; }
    QLineEdit* timeEdit() const { return time_; }
    QLineEdit* dateEdit() const { return date_; }

    // The 64-bit time of a local date and time after the search's clamps.
    static std::int64_t clampedTime(Moment m);

private:
    void onTimeEdited();
    void onDateEdited();

    plotrix::DetailQuoteAuxDriver aux_;
    KtLangText texts_;
    Moment moment_;
    QLineEdit* time_ = nullptr;
    QLineEdit* date_ = nullptr;
};

} // namespace tessel
