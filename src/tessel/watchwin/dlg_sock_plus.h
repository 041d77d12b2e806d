#pragma once
// Dlg_SockPlus: the screener ("指定选股"). Two of the server's screens side by side, each chosen
// by its class and its name; the data centre computes each and reports its result, which fills
// the side's list. Start intersects the two lists and sends the commodities common to both to
// the quote list views of the owner window as a group, named by a screener record.
//
// Requests are known by ids from the program's one source; a table maps each id to its
// catalogue key, so a result notice finds its side and a replaced screen's request is closed
// with its key (both requests close when the window goes).
//
// The window is made once and kept: its captions, the warning and the group's name are read in
// the interface's language each time they are shown or sent, not at construction.

#include "platform/message_bus.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/aux_drivers.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace tessel {

class TesselApp;
class TopReqKeyList;
class WatchListHost;

// The commodities of `left` that `right` holds too, in the order of `left`, each once.
std::vector<std::int64_t> CommonCommodities(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right);

class Dlg_SockPlus : public QDialog {
public:
    static constexpr int kDialogId = 152;
    enum Side { kLeft = 0, kRight = 1 };

    // owner: the window whose quote lists take the result.
    Dlg_SockPlus(TesselApp& app, platform::HWND owner, QWidget* parent);
    ~Dlg_SockPlus() override;

    // Fills both class combos and runs both class changes (at creation and after a catalogue
    // change).
    void FillClasses();
    void OnClassChange(Side side);
    void OnKeySelChange(Side side);
    void FillResultList(Side side);
    // Button 1040.
    void OnStart();

    QComboBox* classCombo(Side side) const { return sides_[side].classes; }
    QComboBox* screenCombo(Side side) const { return sides_[side].screens; }
    QTreeWidget* resultList(Side side) const { return sides_[side].list; }
    QPushButton* startButton() const { return start_; }
    std::uint32_t requestId(Side side) const { return sides_[side].request; }
    const std::vector<std::int64_t>& rows(Side side) const { return sides_[side].rows; }
    platform::HWND busWindow() const { return wnd_.handle(); }

private:
    struct SideControls {
        QGroupBox* box = nullptr;
        QComboBox* classes = nullptr;
        QComboBox* screens = nullptr;
        QTreeWidget* list = nullptr;
        std::uint32_t request = 0;
        std::vector<std::int64_t> rows;   // the list's commodities, row by row
    };

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void closeRequest(Side side);
    void updateStart();
    // Captions in the interface's language at the time: set on every show.
    void applyTexts();
    void showEvent(QShowEvent* event) override;

    TesselApp& app_;
    WatchListHost* host_;
    TopReqKeyList* keys_;
    platform::HWND owner_;
    quonda::SymbolAuxDriver symbolAux_;
    SideControls sides_[2];
    std::map<std::uint32_t, std::u16string> requests_;   // open request id -> catalogue key
    QPushButton* start_;
    QPushButton* cancel_;
    platform::MsgWnd wnd_;
};

} // namespace tessel
