#include "plotrix/skinedit/skin_dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace plotrix {

QPushButton* SkinButton(QDialog* dialog, int id, const QString& text, std::function<void()> slot)
{
    auto* b = new QPushButton(text, dialog);
    b->setObjectName(QString::number(id));
    QObject::connect(b, &QPushButton::clicked, dialog, std::move(slot));
    return b;
}

QHBoxLayout* SkinOkCancelRow(QDialog* dialog, QWidget* left)
{
    auto* row = new QHBoxLayout;
    if (left)
        row->addWidget(left);
    row->addStretch();
    QPushButton* ok = SkinButton(dialog, 1, QStringLiteral("确定"), [dialog] { dialog->accept(); });
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(SkinButton(dialog, 2, QStringLiteral("取消"), [dialog] { dialog->reject(); }));
    return row;
}

} // namespace plotrix
