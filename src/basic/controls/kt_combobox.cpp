#include "basic/controls/kt_combobox.h"

#include <QKeyEvent>

namespace basic {

KtComboBox::KtComboBox(QWidget* parent) : QComboBox(parent) {}

void KtComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!isEditable() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        event->accept();  // handled: neither the selection nor the parent sees the key
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace basic
