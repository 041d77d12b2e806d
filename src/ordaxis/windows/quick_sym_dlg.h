#pragma once
// CSetQuickSym: the editor of the quick symbols that the order windows show as click buttons.
// The foreign futures windows keep six named groups of at most 12 symbols, the strategy order
// window one group of at most 20. The editor browses the data centre's commodity classes in a
// tree, lists the symbols of a class or of a code search, and adds, removes, reorders and
// renames entries of the kernel's QuickList, which it saves to the quick-symbol file after every
// change (the file is replaced whole, never half-written). On closing it tells every window
// registered with the trading control to reload its quick symbols (message 0x700).

#include "basic/langtext.h"
#include "ordaxis/core/quick_info.h"

#include "platform/dispatch.h"
#include "quonda/drivers/aux_drivers.h"
#include "platform/message_bus.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;

class CSetQuickSym : public QDialog {
public:
    static constexpr int IDD = 330;
    static constexpr int IDD_NARROW = 5007;
    static constexpr int IDC_SEARCH = 446, IDC_CLASSES = 436, IDC_SYMBOLS = 435, IDC_ADD = 445, IDC_DELETE = 340,
                         IDC_DELETE_ALL = 341, IDC_UP = 245, IDC_DOWN = 246, IDC_GROUP = 444, IDC_GROUP_NAME = 447,
                         IDC_RENAME = 226, IDC_QUICK = 443, IDC_HIDDEN_OK = 498;
    static constexpr platform::UINT WM_RELOAD_QUICKSYM = 0x700;
    static constexpr int kSearchLimit = 100;
    static constexpr int kGroups = 6;
    enum Text : int { kTextLimit = 3, kTextExists = 4, kTextNameBlank = 9, kTextNameTooLong = 10,
                      kTextSaveName = 11, kTextDeleteAll = 16, kTextEmerging = 20, kTextNotTraded = 21,
                      kTextExpired = 22 };

    // templateId: 330, or 5007 for the narrower layout with the 16-pixel font. The opener then
    // sets the mode and the windows to refresh, and calls open().
    CSetQuickSym(COrdaxisCtrl& control, int templateId = IDD, QWidget* parent = nullptr);
    ~CSetQuickSym() override;

    // The strategy order window's single group of 20 (otherwise six foreign groups of 12).
    void setStrategyMode(bool strategy) { strategy_ = strategy; }
    // What the foreign order and trade windows do at the end to reload their quick symbols.
    void setRefreshers(std::function<void()> orderWindow, std::function<void()> tradeWindow);
    // Builds the tree, loads the quick-symbol file and shows group 0: what showing the dialog
    // the first time does.
    void initialise();

    // The file the editor keeps: the strategy window's below the control's data root, the
    // foreign windows' below the user's data folder.
    const std::string& filePath() const { return filePath_; }

    // User actions (the buttons, Enter, the search text, the group box).
    void addSelected();
    void deleteSelected();
    void deleteAll();
    void moveSelected(bool up);
    void rename();
    void selectGroup(int group);
    void search(const QString& text);
    // Esc and the window's close: false when the user kept the dialog open.
    bool closeEditor();

    QTreeWidget* classes() const { return classes_; }
    QTreeWidget* symbols() const { return symbols_; }
    QTreeWidget* quick() const { return quick_; }
    QComboBox* groups() const { return groups_; }
    QLineEdit* searchEdit() const { return search_; }
    QLineEdit* groupNameEdit() const { return groupName_; }
    QPushButton* renameButton() const { return renameButton_; }
    bool renamePending() const { return renamePending_; }
    const char16_t* text(int n) { return texts_.GetText(n); }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ClassRecord {
        QTreeWidgetItem* item = nullptr;
        QTreeWidgetItem* parent = nullptr;
        std::int64_t handle = 0;
        int kind = 0;   // 5 a top group, 0 a class
    };

    void buildLayout(int templateId);
    void createAux();
    void buildTree();
    void addClassSet(const std::u16string& set);
    void onClassSelected();
    void onBusRecord(const platform::BusEvent& record);
    void fillClass(std::int64_t classHandle);
    void showSymbols(const std::int64_t* handles, int count);
    void fillQuick(int group);
    void runSearch(const QString& text, int limit);
    void finishRename();
    void fillGroupNames(bool loaded);
    int currentGroup() const;
    std::int64_t symbolHandle(const _KT_QUICKINFO& record) const;
    int message(int text, const QString& name, unsigned type, bool withCaption);

    COrdaxisCtrl& control_;
    KtLangText texts_;
    quonda::QtegrpAuxDriver qtegrpAux_;
    quonda::SymbolAuxDriver symbolAux_;
    platform::MsgWnd* wnd_;
    QLineEdit* search_;
    QTreeWidget* classes_;
    QTreeWidget* symbols_;
    QTreeWidget* quick_;
    QComboBox* groups_;
    QLineEdit* groupName_;
    QPushButton* renameButton_;
    std::vector<ClassRecord> classRecords_;
    std::vector<std::int64_t> shownHandles_;   // the symbols of list 435, in row order
    std::int64_t pendingClass_ = 0;
    int searchLimit_ = kSearchLimit;
    bool strategy_ = false;
    bool renamePending_ = false;
    bool closed_ = false;
    bool initialised_ = false;
    std::string filePath_;
    std::function<void()> refreshOrderWindow_, refreshTradeWindow_;
};

} // namespace ordaxis
