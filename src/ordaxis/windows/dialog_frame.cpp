// Dialog units, captions and the title-bar icon of the trading control's dialogs.
#include "ordaxis/windows/dialog_frame.h"

#include "ordaxis/windows/caption_fit.h"
#include "platform/language.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ordaxis {

namespace {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

} // namespace

QRect dialogUnits(int x, int y, int width, int height)
{
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height, and the integer division drops the fraction: (9, 18, 220, 124) gives x 54 / 4 = 13,
    // y 234 / 8 = 29, width 330 and height 1612 / 8 = 201.
    return QRect(x * kBaseUnitX / 4, y * kBaseUnitY / 8, width * kBaseUnitX / 4, height * kBaseUnitY / 8);
}

QString dialogCaption(const QString& traditional, const QString& simplified, const QString& english)
{
    const std::uint16_t language = platform::userUiLanguage();
    if (language == platform::kLangSimplifiedChinese)
        return simplified;
    return platform::isTraditionalChinese(language) ? traditional : english;
}

void placeBeside(QWidget& dialog, const QWidget& caller)
{
    const QRect from(caller.mapToGlobal(QPoint(0, 0)), caller.size());
    const QScreen* screen = caller.screen() ? caller.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : from;
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.size());
    // QRect::right() is the last column inside the rectangle, so the first free one is right() +
    // 1; the same holds for the screen area below.
    QPoint at(from.right() + 1, from.top());
    if (at.x() + size.width() > area.right() + 1)
        at.setX(from.left() - size.width());
    // The upper bound is raised to the left edge because std::clamp needs ordered bounds: a dialog
    // wider than the screen then starts at its left edge. The next line does the same for the
    // height.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    dialog.move(at);
    // A window not shown yet may place its frame off the point asked for by its frame's width.
    const QPoint off = dialog.frameGeometry().topLeft() - at;
    if (!off.isNull())
        dialog.move(at - off);
}

void moveDownFrom(QWidget& form, int top, int by)
{
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->y() >= top)
            w->move(w->x(), w->y() + by);
}

void fitRow(QWidget* dialog, std::initializer_list<QWidget*> row)
{
    if (!dialog || row.size() == 0)
        return;
    const auto rowRight = [row] {
        int right = 0;
        for (const QWidget* w : row)
            right = std::max(right, w->geometry().right());
        return right;
    };
    // Taken before the captions are fitted, since FitCaptions changes the geometry that rowRight
    // reads.
    const int margin = dialog->width() - rowRight();
    FitCaptions(std::vector<QWidget*>(row));
    const int width = rowRight() + margin;
    if (width <= dialog->width())
        return;
    // Equal limits mean a fixed width, which a plain resize could not exceed; setFixedWidth moves
    // both limits.
    if (dialog->minimumWidth() == dialog->maximumWidth())
        dialog->setFixedWidth(width);
    else
        dialog->resize(width, dialog->height());
}

void applyLogoIcon(QWidget* dialog)
{
    QPixmap logo;
    // The path follows the process's current folder at the time of the call.
    if (logo.load(QDir::current().filePath(QStringLiteral("Logo.ico"))) && !logo.isNull())
        dialog->setWindowIcon(QIcon(logo.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        dialog->setWindowIcon(QApplication::windowIcon());
}

} // namespace ordaxis
