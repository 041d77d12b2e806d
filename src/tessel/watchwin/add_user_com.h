#pragma once
// AddUserCom: puts one commodity into one of the user's watch lists ("Insert to Portfolio").
// It opens with the proposed commodity (or the current one) chosen; typing in the drop-down
// searches by code or name. The first Enter after typing moves to the watch-list box, the next
// inserts; the result is reported and the dialog closes. With no watch list at all it closes
// itself at once. The positions group is never offered.

#include "basic/langtext.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/aux_drivers.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QListWidget;
class QPushButton;

namespace tessel {

class TesselApp;
class WatchListHost;

class AddUserCom : public QDialog {
public:
    static constexpr int kDialogId = 114;
    static constexpr int kSearchLimit = 100;

    // hInfo: the commodity to propose (0: the application's current one, if any).
    AddUserCom(TesselApp& app, std::int64_t hInfo, QWidget* parent);
    ~AddUserCom() override;

    // The search of the drop-down's typed text.
    void Search();
    // Command 1 (the button, Enter).
    void OnInsert();

    QComboBox* commodityCombo() const { return combo_; }
    QListWidget* groupList() const { return groups_; }
    QPushButton* insertButton() const { return insert_; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool focusInCombo() const;

    TesselApp& app_;
    WatchListHost* host_;
    std::int64_t hInfo_;
    KtLangText texts_;
    quonda::SymbolAuxDriver symbolAux_;
    QComboBox* combo_;
    QListWidget* groups_;
    QPushButton* insert_;
    platform::MsgWnd wnd_;
    bool destroyed_ = false;
};

} // namespace tessel
