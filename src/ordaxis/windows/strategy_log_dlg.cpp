// The strategy log viewer: day, file list, text and layout.
#include "ordaxis/windows/strategy_log_dlg.h"

#include "quonda/drivers/aux_drivers.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/language.h"
#include "platform/ui_locale.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <algorithm>

namespace ordaxis {

namespace {

constexpr Qt::WindowFlags kStrategyLogFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                   Qt::WindowCloseButtonHint;

QDate serverDay(COrdaxisCtrl& control)
{
    const std::int64_t seconds = quonda::QuoteCtrlGetServerTime64(control.quoteSite());
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).date() : QDate::currentDate();
}

} // namespace

CStrategyLogDlg::CStrategyLogDlg(COrdaxisCtrl& control, QWidget* parent)
    : QDialog(parent, kStrategyLogFrame),
      control_(control),
      calendar_(new QCalendarWidget(this)),
      files_(new QComboBox(this)),
      view_(new QPlainTextEdit(this))
{
    setModal(false);
    setWindowTitle(dialogCaption(QStringLiteral("洗價記錄"), QStringLiteral("洗价记录"), QStringLiteral("Strategy Log")));
    applyLogoIcon(this);
    resize(dialogUnits(0, 0, 507, 247).size());

    platform::setDlgCtrlId(calendar_, IDC_CALENDAR);
    platform::setDlgCtrlId(files_, IDC_FILES);
    platform::setDlgCtrlId(view_, IDC_VIEW);
    // The calendar names its months and days in the interface's language.
    calendar_->setLocale(platform::uiLocale(platform::userUiLanguage()));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    files_->setGeometry(0, 10, files_->width(), files_->sizeHint().height());

    calendar_->setSelectedDate(serverDay(control_));
    selectDay();
    layoutControls();

    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { selectDay(); });
    connect(files_, &QComboBox::currentIndexChanged, this, [this] { showFile(); });
}

QString CStrategyLogDlg::recordFolder() const
{
    return QString::fromStdString(control_.dataRoot()) + QStringLiteral("Order/Record/");
}

void CStrategyLogDlg::selectDay()
{
    day_ = calendar_->selectedDate().toString(QStringLiteral("yyyy-MM-dd"));
    listDay();
}

// A day without logs empties the list and leaves the view as it was.
void CStrategyLogDlg::listDay()
{
    const QSignalBlocker quiet(files_);
    files_->clear();
    QStringList names;
    const QStringList found = QDir(recordFolder()).entryList({QStringLiteral("*.txt")},
                                                             QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QString& file : found)
        if (file.contains(day_))
            names << file.left(file.indexOf(QStringLiteral(".txt")));
    // The list sorts as a sorted drop-down does: without regard to case.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    files_->addItems(names);
    if (files_->count() > 0) {
        files_->setCurrentIndex(0);
        showFile();
    }
}

// An empty or missing file leaves the view as it was.
void CStrategyLogDlg::showFile()
{
    if (files_->currentIndex() < 0)
        return;
    QFile file(recordFolder() + files_->currentText() + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    if (content.isEmpty())
        return;
    view_->setPlainText(QString::fromStdU16String(platform::toWide(std::string_view(content.data(), content.size()))));
}

void CStrategyLogDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

// The calendar takes the left third; the list and the view the rest, the view below the list.
void CStrategyLogDlg::layoutControls()
{
    const int w = width();
    const int h = height();
    calendar_->setGeometry(10, 10, w / 3 - 10, h - 20);
    files_->setGeometry(w / 3 + 10, 10, w / 3, files_->geometry().bottom() + 1 - 10);
    view_->setGeometry(w / 3 + 10, 40, w - 10 - (w / 3 + 10), h - 50);
}

} // namespace ordaxis
