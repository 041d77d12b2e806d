#pragma once
// Dlg_UserComRadar: the alert watch-list editor (caption "Radar Setting"). The user adds
// commodities from the class tree or a search to the alert list (group 0 of the alert watch
// lists), each with the six standard conditions, removes them, opens the condition sheet for
// the chosen ones and sets the two switches. While it is open alerts and sound are off and the
// alert registrations are closed; when it goes the switches take its check boxes and, with
// alerts on, every alert commodity is registered again.

#include "tessel/watchwin/commodity_picker.h"

#include <functional>

class QCheckBox;

namespace tessel {

class AlertFeed;
class SetRadarItemPro;
class UserComRadar;

class Dlg_UserComRadar : public CommodityPicker {
public:
    static constexpr int kDialogId = 139;
    // List 1044's columns: code, name, the six conditions, the status.
    static constexpr int kStatusColumn = 8;

    Dlg_UserComRadar(TesselApp& app, QWidget* parent);
    ~Dlg_UserComRadar() override;

    void AddSelected() override;
    void DeleteSelected();
    void DeleteAll();
    // Runs the condition sheet for every selected row, on page 0, 1 or 2.
    void OpenSheet(int firstPage);
    // Refills list 1044 from the alert list, dropping commodities without conditions.
    void FillAlertList();

    QTreeWidget* alertList() const { return alerts_; }
    QCheckBox* powerBox() const { return power_; }
    QCheckBox* soundBox() const { return sound_; }

    // The sheet as it is about to run (tests answer it here); the default runs it modally.
    std::function<int(SetRadarItemPro&)> runSheet;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The window's end: switches from the check boxes, registrations with alerts on; once.
    void onDestroy();
    UserComRadar* radar() const;
    AlertFeed* feed() const;

    QTreeWidget* alerts_;
    QCheckBox* power_;
    QCheckBox* sound_;
    bool destroyed_ = false;
};

} // namespace tessel
