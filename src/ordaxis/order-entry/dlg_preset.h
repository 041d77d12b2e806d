#pragma once
// DlgPreSet: the order settings, the one writer of Order\PreSet. It loads the key afresh at each
// opening; OK checks the lot ranges, asks, writes the values (only on the question's OK) and in
// either case tells every window registered with the control, then the control, that the
// settings changed. Its lot-range section is never shown: it carries the six values through.

#include "basic/langtext.h"

#include "platform/wnd.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ordaxis {

class COrdaxisCtrl;
class DialogWindow;

class DlgPreSet : public QDialog {
public:
    // Control ids of the dialog.
    enum : int { IDC_POSITION = 219, IDC_EMPTY = 231, IDC_SAVE = 246, IDC_SEND_DIRECT = 263, IDC_RANGE = 264,
                 IDC_CLEAR_ITEM = 366, IDC_REPORT = 627, IDC_REPORT_KIND = 629, IDC_SECONDS = 630 };
    // The six lot values in their stored order.
    enum Lot : int { SNumUp, SNumDown, FNumUp, FNumDown, ONumUp, ONumDown };

    DlgPreSet(COrdaxisCtrl& control, QWidget* parent = nullptr);
    ~DlgPreSet() override;

    // Loads the key into the controls.
    void OnInitDialog();
    // The OK button: checks, asks, saves and notifies.
    void OnSave();

    std::int32_t lot(Lot which) const { return lots_[which]; }
    std::int32_t reportSeconds(int kind) const { return seconds_[kind]; }
    QComboBox* positionBox() const { return position_; }
    QComboBox* clearItemBox() const { return clearItem_; }
    QComboBox* reportKindBox() const { return reportKind_; }
    QCheckBox* emptyBox() const { return empty_; }
    QCheckBox* sendDirectBox() const { return sendDirect_; }
    QCheckBox* reportBox() const { return report_; }
    QCheckBox* rangeBox() const { return range_; }
    QLineEdit* secondsEdit() const { return secondsEdit_; }
    QPushButton* saveButton() const { return save_; }
    QToolButton* secondsUpButton() const { return up_; }
    // Steps the seconds field within 1..10 as its spin button does (+1 or -1).
    void stepSeconds(int delta);
    platform::HWND handle() const;

private:
    void buildLayout();
    void onReportClicked();
    void onKindChanged(int index);
    void onSecondsChanged(const QString& text);
    void enableReportItems(bool enable);
    void notifyChanged();
    const char16_t* text(int n);

    COrdaxisCtrl& control_;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> window_;
    std::array<std::int32_t, 6> lots_{1, 499, 1, 100, 1, 200};
    std::int32_t isSetReport_ = 0;
    std::array<std::int32_t, 3> seconds_{0, 0, 0};   // m_OrderNum, m_DeleteNum, m_DealNum
    std::int32_t isRange_ = 0;
    QComboBox* position_ = nullptr;
    QCheckBox* empty_ = nullptr;
    QComboBox* clearItem_ = nullptr;
    QCheckBox* sendDirect_ = nullptr;
    QCheckBox* report_ = nullptr;
    QComboBox* reportKind_ = nullptr;
    QLineEdit* secondsEdit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QCheckBox* range_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* positionLabel_ = nullptr;
};

} // namespace ordaxis
