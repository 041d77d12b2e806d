/*
 * Small reads and changes of Qt widgets that accept a null widget, and the constructor that ties a
 * window's text table to the application object. Null and index checks come before the Qt calls,
 * so a missing widget or item yields a fixed answer. The functions keep no state of their own.
 */
#include "ordaxis/core/window_helpers.h"

#include "basic/controls/kt_listctrl.h"
#include "ordaxis/core/ordaxis_app.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>

namespace ordaxis {

DlgTextTable::DlgTextTable() : app(&COrdaxisApp::instance()) {}

int IsButtonChecked(const QAbstractButton* button)
{
    if (!button)
        return 0;
    // isChecked is also true for a partly checked box, so a three-state box has to be asked for
    // its checkState.
    if (const auto* box = qobject_cast<const QCheckBox*>(button); box && box->isTristate())
        return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    return button->isChecked() ? 1 : 0;
}

void SetWndFont(const QFont* font, QWidget* window)
{
    if (!window)
        return;
    window->setFont(font ? *font : QFont());
    window->update();
}

std::int64_t GetComboItemData(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return CB_ERR;
    // Data that is missing or not a number reads as 0, and a stored -1 looks the same as CB_ERR.
    return combo->itemData(index).toLongLong();
}

int GetComboCurSel(const QComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int SetComboCurSel(QComboBox* combo, int index)
{
    if (!combo)
        return CB_ERR;
    if (index < 0 || index >= combo->count()) {
        // Index -1 is Qt's state of no selection, which GetComboCurSel then reports as CB_ERR.
        combo->setCurrentIndex(-1);
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

void ResetCombo(QComboBox* combo)
{
    if (combo)
        combo->clear();
}

int GetListItemCount(const basic::KtListCtrl* list)
{
    return list ? list->GetItemCount() : 0;
}

int GetListItemCount(const QAbstractItemView* list)
{
    // Counts the rows directly under the view's root; rows nested deeper in a tree are left out.
    return list && list->model() ? list->model()->rowCount(list->rootIndex()) : 0;
}

platform::HWND SafeWindowHandle(const platform::Wnd* window)
{
    return window ? window->handle() : nullptr;
}

} // namespace ordaxis
