#pragma once
// The class tree and the commodity list bar as a feature of the main window: it makes its three
// bars (the catalog's tree, the list of the group chosen with its last prices, the option bar's
// classes and months) and hands them to the frame to place; the frame restores their places by
// the bars' object names. It shows the watch lists of the watch-list feature (reached through the
// application) around the quote login, sends the group chosen to the quote windows as bus type
// 2, keeps the rankings' requests, and answers the watch-list popup (ID_USERCOM_POPUP, whose
// group items it carries out itself) and the option sets (ID_OPTSET_*).
// It is a library of its own beside the class tree: the frame's library links that.

#include "basic/langtext.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/classtree/class_tree.h"
#include "tessel/classtree/row_prices.h"
#include "tessel/frame/feature.h"
#include "tessel/frame/option_selector.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QDockWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel {

class WatchListHost;

// The commodity list bar's columns: code, name, last price.
constexpr int kListPriceColumn = 2;

class ClassTreeBars final : public Feature {
public:
    explicit ClassTreeBars(FeatureHost& host);
    ~ClassTreeBars() override;
    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<ClassTreeBars>(host); }

    std::span<const int> commands() const override;
    bool available(int) const override { return true; }
    void run(int id) override;
    std::span<const std::int32_t> busTypes() const override;
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void close() override;

    QDockWidget* treeBar() const { return treeBar_; }
    QDockWidget* listBar() const { return listBar_; }
    QDockWidget* optBar() const { return optBar_; }
    QTreeWidget* listControl() const { return list_; }
    ClassTree& classTree() { return classTree_; }
    OptionSelector* optionSelector() const { return optionSelector_.get(); }
    const std::vector<std::int64_t>& groupHandles() const { return groupHandles_; }
    const RowPrices* rowPrices() const { return rowPrices_.get(); }
    // Shows the current watch-list group in the list bar as a group record of this kind.
    void ShowUserComGroup(std::uint8_t kind);

private:
    void buildBars();
    void attachTree();
    void attachOptions();
    void setSkinColours();
    WatchListHost* lists() const;
    void onQuoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle);
    void rebuild(unsigned flags);
    void onTreeSelection(QTreeWidgetItem* item);
    void selectMarketGroup(_CLASSTREE* node);
    void selectRanking(_CLASSTREE* node);
    void onRankingNotice(std::int64_t requestId);
    void closeRanking();
    void showGroup(_CLASSTREE* node);
    void onGroupList(const platform::BusEvent& event);
    void onOptionMonth(const std::vector<std::int64_t>& handles, const std::u16string& text);
    void onClassifyAnswer(std::int64_t classHandle);
    void onPositions(const std::int64_t* handles, std::int32_t count);
    void popupCommand(int id);
    void chooseGroup(int group);

    FeatureHost& host_;
    // The context of its widgets' connections: they end with the feature, not with the widgets.
    QObject context_;
    KtLangText msgText_;
    // Its own group and quote objects over the data centre, as a technical-analysis window has.
    std::unique_ptr<platform::Dispatch> qtegrpObject_, quoteObject_;
    QDockWidget* treeBar_ = nullptr;
    QDockWidget* listBar_ = nullptr;
    QDockWidget* optBar_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
    std::vector<std::int64_t> groupHandles_;
    std::unique_ptr<RowPrices> rowPrices_;   // the list bar's last prices
    _CLASSTREE* expandNode_ = nullptr;    // the group whose list the bar waits for
    _CLASSTREE* currentNode_ = nullptr;   // the tree's current node
    _CLASSTREE userComNode_;              // a watch-list group as ShowUserComGroup sends it
    _CLASSTREE emptyNode_;                // the empty group sent while a market group loads
    _CLASSTREE optionNode_;               // the option bar's month
    std::unique_ptr<OptionSelector> optionSelector_;
    std::uint32_t topRequest_ = 0;        // the ranking request open, by its id
    std::u16string topRequestKey_;
    ClassTreeNodes classNodes_;
    ClassTree classTree_;
    bool closed_ = false;
};

} // namespace tessel
