#pragma once
// Dlg_RadarMsg: the alert message window ("Radar"), a modeless tool window the frame makes once,
// hidden, and keeps for the whole run. It lists the alert messages, newest on top, and carries
// the two switches: alerts on (registering the alert commodities, or closing them) and sound
// on. "Setting" runs the alert watch-list editor. Its placement and whether it was open are
// kept under "RadarMsg", so a window open at exit opens again at the next start.

#include "basic/langtext.h"

#include <QDialog>

class QCheckBox;
class QTreeWidget;

namespace tessel {

class TesselApp;
class UserComRadar;

class Dlg_RadarMsg : public QDialog {
public:
    static constexpr int kDialogId = 107;
    static constexpr int kRowLimit = 200;

    Dlg_RadarMsg(TesselApp& app, QWidget* parent);
    ~Dlg_RadarMsg() override;

    // Brings the list up to date with the messages: rows beyond 200 go from the bottom, then
    // messages beyond the rows shown are put on top (selected when selectNew is set).
    void RefreshList(bool selectNew, bool clearFirst);
    void OnPower(bool on);
    void OnSound(bool on);
    void OnSetting();
    void OnClear();

    QTreeWidget* list() const { return list_; }
    QCheckBox* powerBox() const { return power_; }
    QCheckBox* soundBox() const { return sound_; }
    bool shownFlag() const { return shown_; }
    KtLangText& texts() { return texts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    UserComRadar* radar() const;
    void showSwitches();

    TesselApp& app_;
    KtLangText texts_;
    QTreeWidget* list_;
    QCheckBox* power_;
    QCheckBox* sound_;
    bool shown_ = false;
};

} // namespace tessel
