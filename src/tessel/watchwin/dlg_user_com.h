#pragma once
// Dlg_UserCom: the watch-list editor (caption "Portfolio Setting"). The user adds commodities
// picked from the class tree or a search to the chosen watch list (drop-down 1036, groups 0 to
// count - 2: the positions group is never offered), removes them, moves them up or down, clears
// the list and renames it. The lists change in place as the user works; when the window goes the
// frame is told (bus types 7 and 20) and saves them. The check box 1068 switches the automatic
// cloud sync (after the agreement), 1069 starts a sync at once, and the sync's results arrive as
// bus records.

#include "basic/langtext.h"
#include "tessel/watchwin/commodity_picker.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tessel {

class UserCom;

class Dlg_UserCom : public CommodityPicker {
public:
    static constexpr int kDialogId = 138;

    Dlg_UserCom(TesselApp& app, QWidget* parent);
    ~Dlg_UserCom() override;

    // The editor's operations, as its buttons run them.
    void AddSelected() override;
    void DeleteSelected();
    void DeleteAll();
    void MoveUp();
    void MoveDown();
    void Rename();
    void OnAutoSync(bool checked);
    void OnManualSync();
    // Refills list 1035 with group g (nothing when g is out of range).
    void FillGroupList(int group);
    // The group chosen in 1036, or -1.
    int chosenGroup() const;
    bool renaming() const { return renaming_; }
    bool changed() const { return changed_; }

    QComboBox* groupCombo() const { return groups_; }
    QTreeWidget* groupList() const { return items_; }
    QLineEdit* nameEdit() const { return name_; }
    QPushButton* renameButton() const { return rename_; }
    QCheckBox* autoSyncBox() const { return autoSync_; }
    QLabel* lastSyncLabel() const { return lastSync_; }

    void done(int result) override;

protected:
    void OnBusRecord(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillGroupCombo();
    void showLastSync();
    void onCloudSync(std::uint16_t code, std::int64_t data, std::uint64_t text);
    void sendBus(std::int32_t type);
    // The question of a close in rename mode; false keeps the window.
    bool confirmClose();
    // The window's end: leaves the bus and tells the frame; once.
    void onDestroy();
    void moveRows(bool up);
    UserCom* lists() const;

    QComboBox* groups_;
    QLineEdit* name_;
    QPushButton* rename_;
    QTreeWidget* items_;
    QCheckBox* autoSync_;
    QLabel* lastSync_;
    bool changed_ = false;
    bool renaming_ = false;
    bool closeAsked_ = false;
    bool destroyed_ = false;
};

} // namespace tessel
