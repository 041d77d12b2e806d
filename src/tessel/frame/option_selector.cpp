/*
 * Drives two linked combo boxes, where a chosen group leads to a request and the answer to that
 * request fills the months. Fill lists the groups and calls SelectClass, which empties the months
 * and marks the group as pending; LoadMonths then clears that mark, builds the list and selects
 * the first month. The month combo and monthHandles_ run in parallel by index, so they must be
 * cleared and filled together.
 */
#include "tessel/frame/option_selector.h"

#include "basic/ktregistry.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/class_tree.h"
#include "tessel/classtree/settlement.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tessel {

namespace {

constexpr std::size_t kSetTextChars = 200;   // 400 bytes

} // namespace

OptionSelector::OptionSelector(QComboBox* classes, QComboBox* months, ClassTree& labels, QWidget* owner)
    : classes_(classes), months_(months), labels_(labels), owner_(owner)
{
    // The handlers hold a bare this and end with owner_, so the selector must live as long as its
    // owner can still deliver them. The activated signal comes from the user's choice alone; code
    // that sets an index must call SelectClass or SelectMonth itself.
    QObject::connect(classes_, &QComboBox::activated, owner_, [this](int index) { SelectClass(index); });
    QObject::connect(months_, &QComboBox::activated, owner_, [this](int index) { SelectMonth(index); });
}

std::u16string OptionSelector::SetTextOf(int command)
{
    const char16_t* name = u"SSetFutures";
    const char16_t* fallback = u"TWFX_FUT|TAIFUT";
    if (command == ID_OPTSET_WARRANT) {
        name = u"SSetWrrant";
        fallback = u"TWSOPT_BYSTK|TWSOPT_BYAPLY";
    } else if (command == ID_OPTSET_FUTURES_T1) {
        name = u"SSetFuturesT1";
        fallback = u"TM512_TWFXT1";
    }
    char16_t text[kSetTextChars] = {};
    KtRegistry config(u"Tessel\\Config");
    // A stored but empty value counts as none, and the fallback is used.
    if (config.ReadString(name, text, kSetTextChars) && text[0]) {
        text[kSetTextChars - 1] = u'\0';
        return text;
    }
    return fallback;
}

bool OptionSelector::Fill(const std::u16string& setText, bool keepSelection, bool showError)
{
    const QString kept = keepSelection ? classes_->currentText() : QString();
    std::int64_t handle = 0;
    // The call with true starts the enumeration; each call with false steps to the next group,
    // until the handle comes back as zero.
    qtegrpAux.EnumClassify(true, setText, &handle);
    std::vector<std::pair<std::u16string, std::int64_t>> groups;
    for (;;) {
        const std::u16string name = qtegrpAux.EnumClassify(false, setText, &handle);
        if (!handle)
            break;
        if (qtegrpAux.GetGrpID(handle) != -1 && qtegrpAux.GetFcode(handle) == 0)
            groups.emplace_back(name, handle);
    }
    // The groups are collected before the combo is touched, so a set without usable groups leaves
    // the old list and choice standing.
    if (groups.empty()) {
        if (showError)
            platform::messageBox(owner_, u"ClsSet String Error", {}, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    const QSignalBlocker quiet(classes_);
    classes_->clear();
    for (const auto& [name, h] : groups)
        classes_->addItem(QString::fromStdU16String(name), QVariant::fromValue<qlonglong>(h));
    // A kept name that is gone makes findText return -1, which max turns into 0, the first group.
    const int index = kept.isEmpty() ? 0 : std::max(0, classes_->findText(kept));
    classes_->setCurrentIndex(index);
    SelectClass(index);
    return true;
}

void OptionSelector::SelectClass(int index)
{
    if (index < 0 || index >= classes_->count())
        return;
    classes_->setCurrentIndex(index);
    months_->clear();
    // With no handles stored, choosing the waiting text at index 0 is out of range for SelectMonth
    // and does nothing.
    monthHandles_.clear();
    months_->addItem(QString::fromStdU16String(waitingText));
    // Set even when there is no quonda to ask, so that AskAgain can send the request later.
    pending_ = classes_->itemData(index).toLongLong();
    if (quonda)
        quonda->RegClassify(pending_);
}

void OptionSelector::AskAgain()
{
    if (pending_ && quonda)
        quonda->RegClassify(pending_);
}

void OptionSelector::LoadMonths(std::int64_t classHandle)
{
    // From here Expects turns down further answers for this group until SelectClass asks again.
    pending_ = 0;
    months_->clear();
    monthHandles_.clear();
    for (SettlementGroup& month : SplitBySettlement(qtegrpAux, symbolAux, classHandle)) {
        months_->addItem(QString::fromStdU16String(labels_.MonthLabel(month.setm, month.setmAux)));
        monthHandles_.push_back(std::move(month.handles));
    }
    if (!monthHandles_.empty()) {
        months_->setCurrentIndex(0);
        SelectMonth(0);
    }
}

void OptionSelector::SelectMonth(int index)
{
    if (index < 0 || index >= static_cast<int>(monthHandles_.size()))
        return;
    // The handles are passed by reference into monthHandles_, which the next SelectClass or
    // LoadMonths clears; a receiver that needs them longer must copy them. Group "ABC" with month
    // "03" gives the text "ABC03".
    if (onMonth)
        onMonth(monthHandles_[static_cast<std::size_t>(index)],
                (classes_->currentText() + months_->itemText(index)).toStdU16String());
}

} // namespace tessel
