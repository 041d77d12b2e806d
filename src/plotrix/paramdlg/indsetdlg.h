#pragma once
// IndSetDlg: the modal dialog in which the user picks the indicator of an indicator pane (the
// overlay pane or a sub-chart pane) and adjusts its parameters. It works on the pane's caption
// list and parameter store only: parameter edits go into the store at once (Cancel does not
// undo them), and the indicator chosen by a double click comes back in m_SelInd for the caller
// to make current. It writes no file.
//
// There are no OK and Cancel buttons: a double click in the indicator list (choosing it) or
// Enter end the dialog with OK, Esc or the close box with Cancel. A value outside the
// parameter's bounds is not stored and the store keeps the previous one; a parameter whose
// bounds are equal shows in the list but its value controls are hidden.

#include "plotrix/indicators/ind_param.h"
#include "plotrix/panes/indcaption.h"

#include "basic/langtext.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;

namespace plotrix {

class UpDownCtrl;

class IndSetDlg : public QDialog {
public:
    // Control ids; each control's object name is its id.
    enum : int {
        IDC_INDLIST = 203, IDC_PARAMLIST = 204, IDC_RESETALL = 205, IDC_VALUE = 206, IDC_SPIN = 207,
        IDC_RESETONE = 218, IDC_RANGE = 221, IDC_ADJUST = 222
    };

    explicit IndSetDlg(QWidget* parent = nullptr);
    ~IndSetDlg() override;

    // Set by the caller before the dialog is shown.
    const std::vector<_INDCAP>* m_pCaptions = nullptr;
    IndParamSet* m_pParams = nullptr;
    uint8_t m_CurInd = 0;
    // The indicator chosen by a double click; -1 when none was.
    int32_t m_SelInd = -1;

    int32_t m_Value = 0;     // the value being edited, exchanged with the value edit as text
    QString m_RangeText;     // "(lower~upper)", exchanged with the range text

    // Fills the lists and selects the current indicator; runs once, when the dialog is first
    // shown (exec() or show()).
    void OnInitDialog();
    void OnSelChangeInd();
    void OnSelChangeParam();
    void OnChangeValue();
    void OnResetOne();
    void OnResetAll();
    void OnDblClkInd();
    // Enter and a double click: the value must be a whole number, else the dialog stays open.
    void accept() override;

    QListWidget* indicatorList() const { return m_IndList; }
    QListWidget* paramList() const { return m_ParamList; }
    QLineEdit* valueEdit() const { return m_ValueEdit; }
    UpDownCtrl* spin() const { return m_Spin; }
    QLabel* rangeLabel() const { return m_Range; }
    QLabel* adjustLabel() const { return m_Adjust; }
    QPushButton* resetOneButton() const { return m_ResetOne; }
    QPushButton* resetAllButton() const { return m_ResetAll; }

protected:
    void showEvent(QShowEvent* event) override;
    // Enter ends the dialog with OK whichever control has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The language the texts are shown in decides a few label places (see placeControls()).
    enum class Layout { English, Simplified, Traditional };
    void placeControls(Layout layout);
    // Moves the members into the controls (false) or the value edit's number into m_Value
    // (true; false when its text is not a whole number, after saying so; while `typing`, an
    // empty text or a lone sign is a number being typed and passes without a word).
    bool UpdateData(bool save, bool typing = false);
    // The caption entry of the selected indicator and the selected parameter's record, read
    // afresh from the store; null when either list has no selection.
    const _INDCAP* selectedCaption() const;
    const _INDPARAM* selectedRecord();

    KtLangText m_Texts;
    QListWidget* m_IndList;
    QListWidget* m_ParamList;
    QLineEdit* m_ValueEdit;
    UpDownCtrl* m_Spin;
    QLabel* m_Adjust;
    QLabel* m_Range;
    QPushButton* m_ResetOne;
    QPushButton* m_ResetAll;
    QLabel* m_IndLabel;
    QLabel* m_ParamLabel;
    bool m_Initialised = false;
};

} // namespace plotrix
