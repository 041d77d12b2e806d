#include "tessel/views/tick_side_list.h"

#include "platform/gdi.h"

#include <QHeaderView>

namespace tessel {

namespace {

constexpr int kListId = 45057;

} // namespace

TickSideList::TickSideList(QWidget* parent, const QString& title) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TickSideList"));
    setProperty("controlId", kListId);
    setColumnCount(1);
    setHeaderLabels({title});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(18);
    f.setWeight(QFont::Black);
    setFont(f);
    // The one column takes the list's width.
    header()->setStretchLastSection(true);
}

void TickSideList::fill(const std::u16string& info)
{
    clear();
    QStringList pieces = QString::fromStdU16String(info).split(QLatin1Char(':'));
    if (info.empty())
        pieces = {QStringLiteral("--")};
    for (const QString& piece : pieces)
        addTopLevelItem(new QTreeWidgetItem(QStringList{piece}));
}

void TickSideList::colour(std::int32_t skinType)
{
    QPalette p = palette();
    QColor background, text;
    switch (skinType) {
    case 1:
        background = platform::toQColor(platform::rgb(0x08, 0x27, 0x41));
        text = platform::toQColor(platform::rgb(0xC8, 0xCA, 0xCC));
        break;
    case 2:
        background = Qt::black;
        text = Qt::white;
        break;
    default:
        background = platform::toQColor(platform::sysColor(platform::SysColor::Window, parentWidget()->palette()));
        text = platform::toQColor(platform::sysColor(platform::SysColor::WindowText, parentWidget()->palette()));
        break;
    }
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Text, text);
    setPalette(p);
}

QStringList TickSideList::rows() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << topLevelItem(i)->text(0);
    return out;
}

} // namespace tessel
