#pragma once
// The strategy windows of one trading control, as one object beside the windows it makes: it
// numbers them ("1" to "5"; a closed window gives its number back and the lowest given back is
// taken first), knows the one the user works in and shows the one-time notice with the first
// window only. The control makes it through its window table and keeps none of this state; the
// windows tell it when they become current and when they close.

#include "ordaxis/core/order_windows.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace ordaxis {

class StrategyFamily : public StrategyWindowFamily {
public:
    explicit StrategyFamily(COrdaxisCtrl& control) : control_(control) {}

    // The family of a control whose window table holds this kind (null otherwise).
    static StrategyFamily* of(COrdaxisCtrl& control);

    std::unique_ptr<QWidget> makeWindow(std::size_t open) override;
    QWidget* currentWindow() const override { return current_.data(); }

    COrdaxisCtrl& control() const { return control_; }
    // The window the user works in: the one that opened, became active or sends.
    void setCurrent(QWidget* window) { current_ = window; }
    // A window that goes stops being the current one.
    void forget(const QWidget* window);
    // A closed window's number, for the next window.
    void giveBack(const std::u16string& number) { freeNumbers_.insert(number); }
    const std::set<std::u16string>& freeNumbers() const { return freeNumbers_; }
    // True once per control: the first window shows the one-time notice.
    bool takeNotice() { return std::exchange(noticeDue_, false); }
    bool noticeDue() const { return noticeDue_; }

private:
    std::u16string nextNumber(std::size_t open);

    COrdaxisCtrl& control_;
    std::set<std::u16string> freeNumbers_;   // one character each: ordered as the numbers are
    QPointer<QWidget> current_;
    bool noticeDue_ = true;
};

} // namespace ordaxis
