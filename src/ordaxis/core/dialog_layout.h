#pragma once
// The layout the control's small settings dialogs share: their fields in one box, then the
// default button and the cancel button at the right below it.

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace ordaxis {

inline void layOutWithButtons(QDialog* dialog, QWidget* fields, QPushButton* enter, QPushButton* cancel)
{
    enter->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(enter);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(fields);
    layout->addLayout(buttons);
}

} // namespace ordaxis
