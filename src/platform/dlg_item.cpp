/*
 * Keeps a control's numeric id and group-start mark as Qt properties on the widget itself, so no
 * separate table has to follow widgets as they come and go. Lookups read those properties back,
 * and a property that was never set reads as 0 or false.
 */
#include "platform/dlg_item.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* kIdProperty = "dlgCtrlId";
constexpr const char* kGroupProperty = "dlgGroupStart";

} // namespace

void setDlgCtrlId(QWidget* control, int id) { control->setProperty(kIdProperty, id); }

int dlgCtrlId(const QWidget* control) { return control ? control->property(kIdProperty).toInt() : 0; }

QWidget* getDlgItem(const QWidget* dialog, int id)
{
    // A control without an id also reads as 0, so a search for 0 would return the first unnumbered
    // widget.
    if (!dialog || id == 0)
        return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (dlgCtrlId(child) == id)
            return child;
    return nullptr;
}

void setGroupStart(QWidget* control, bool start) { control->setProperty(kGroupProperty, start); }

bool isGroupStart(const QWidget* control) { return control && control->property(kGroupProperty).toBool(); }

HWND parentWindowOf(const QWidget* control, HWND explicitWindow)
{
    if (explicitWindow)
        return explicitWindow;
    // A dialog that takes messages owns its Wnd as a direct child object.
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    // The first Wnd among the parent's direct children wins; deeper ones are not searched.
    for (QObject* child : parent->children())
        if (const auto* window = dynamic_cast<const Wnd*>(child))
            return window->handle();
    return nullptr;
}

} // namespace platform
