// The strategy window's help popup.
#include "ordaxis/strategy/dlg_explain.h"

#include "ordaxis/windows/dialog_frame.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordaxis {

// Builds a small column of buttons and passes the command number of the clicked one to the
// callback given by the window. Captions, object names, kCommands and pages_ run in parallel, so a
// new or moved button has to change in all four. Losing activation hides the popup without
// destroying it, so it can be shown again.
CDlgExplain::CDlgExplain(QWidget* window, std::function<void(int)> openPage) : QDialog(window, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    const QString captions[] = {dialogCaption(QStringLiteral("免責聲明"), QStringLiteral("免责声明"), QStringLiteral("Disclaimer")),
                                dialogCaption(QStringLiteral("風險預告"), QStringLiteral("风险预告"), QStringLiteral("Risk Notice")),
                                dialogCaption(QStringLiteral("特別標記"), QStringLiteral("特别标记"), QStringLiteral("Special Marks")),
                                dialogCaption(QStringLiteral("使用說明"), QStringLiteral("使用说明"), QStringLiteral("Instructions"))};
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);
    const char* names[] = {"disclaimer", "riskNotice", "specialMarks", "instructions"};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* b = new QPushButton(captions[i], this);
        pages_[i] = b;
        b->setObjectName(QLatin1String(names[i]));
        b->setAutoDefault(false);
        // Copies are captured because openPage and i end with the constructor, long before a
        // click.
        connect(b, &QPushButton::clicked, this, [openPage, command = kCommands[i]] { openPage(command); });
        column->addWidget(b);
    }
    adjustSize();
}

void CDlgExplain::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event also comes when the popup gains activation, so the state is checked before hiding.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hide();
}

} // namespace ordaxis
