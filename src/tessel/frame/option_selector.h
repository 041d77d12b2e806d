#pragma once
// The option bar: combo 1036 lists the usable groups (group id not -1, no function code) of a
// set text of classify tags, combo 1100 the settlement months of the chosen group. Choosing a
// group registers it with the data centre and waits for its classify answer; the answer fills
// the months and selects the first; choosing a month hands its commodities and the text
// "<group><month>" to the owner.

#include "quonda/drivers/aux_drivers.h"
#include "tessel/shell/frame_commands.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QWidget;

namespace quonda {
class CDQuonda;
}

namespace tessel {

class ClassTree;

class OptionSelector {
public:
    OptionSelector(QComboBox* classes, QComboBox* months, ClassTree& labels, QWidget* owner);

    quonda::QtegrpAuxDriver qtegrpAux;
    quonda::SymbolAuxDriver symbolAux;
    quonda::CDQuonda* quonda = nullptr;
    std::u16string waitingText;   // shown in the month combo until the months arrive
    // A month was chosen: its commodities and the group's and month's texts together.
    std::function<void(const std::vector<std::int64_t>& handles, const std::u16string& text)> onMonth;

    // Fills the groups of the set text and registers the current one. keepSelection keeps the
    // group of the same name chosen. False, with "ClsSet String Error" shown when showError,
    // when the set has no usable group.
    bool Fill(const std::u16string& setText, bool keepSelection, bool showError);
    // The set text of command 5009, 5010 or 5011, from the registry or its default.
    static std::u16string SetTextOf(int command);

    // Whether a classify answer for this group is the bar's.
    bool Expects(std::int64_t classHandle) const { return pending_ && classHandle == pending_; }
    // Builds the month list from the classify answer and selects the first month.
    void LoadMonths(std::int64_t classHandle);
    void SelectClass(int index);
    // Asks again for the months of the group still waiting for them (its request may have gone
    // out before the link was up); nothing when no group waits.
    void AskAgain();
    void SelectMonth(int index);

private:
    QComboBox* classes_;
    QComboBox* months_;
    ClassTree& labels_;
    QWidget* owner_;
    std::int64_t pending_ = 0;
    std::vector<std::vector<std::int64_t>> monthHandles_;
};

} // namespace tessel
