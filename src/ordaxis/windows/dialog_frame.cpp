// Dialog units, captions and the title-bar icon of the trading control's dialogs.
#include "ordaxis/windows/dialog_frame.h"

#include "platform/language.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace ordaxis {

namespace {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

} // namespace

QRect dialogUnits(int x, int y, int width, int height)
{
    return QRect(x * kBaseUnitX / 4, y * kBaseUnitY / 8, width * kBaseUnitX / 4, height * kBaseUnitY / 8);
}

QString dialogCaption(const QString& traditional, const QString& simplified)
{
    return platform::userUiLanguage() == platform::kLangSimplifiedChinese ? simplified : traditional;
}

void applyLogoIcon(QWidget* dialog)
{
    QPixmap logo;
    if (logo.load(QDir::current().filePath(QStringLiteral("Logo.ico"))) && !logo.isNull())
        dialog->setWindowIcon(QIcon(logo.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        dialog->setWindowIcon(QApplication::windowIcon());
}

} // namespace ordaxis
