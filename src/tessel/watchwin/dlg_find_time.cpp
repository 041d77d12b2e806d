/*
 * Turns typed digits into a local date and time and has the tick list's Aux object jump there.
 * Each change of text in an edit writes its part of moment_ at once, and search() works from
 * moment_ alone, never from the edits. The constructor seeds moment_ with the last tick's time; as
 * the date edit is hidden, the day normally stays that tick's.
 */
#include "tessel/watchwin/dlg_find_time.h"

#include "basic/qtext.h"

#include "basic/langtext_rows.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace tessel {

namespace {

constexpr std::int64_t kDay = 86400;

using basic::q;

// Returns false when the system cannot convert the time; out must not be relied on then.
bool localTime(std::int64_t t, std::tm& out)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, &out) != nullptr;
}

// Selects the whole text whenever the edit takes the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Deferred to the next turn of the event loop, because a mouse click gives the focus first
        // and then places the cursor, which would undo a selection made right here. With the edit
        // as context, the call is dropped if the edit is gone by then.
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

Dlg_FindTimeInPage::Dlg_FindTimeInPage(platform::Dispatch* detailAux, QWidget* parent) : QDialog(parent), aux_(detailAux)
{
    setObjectName(QStringLiteral("Dlg_FindTimeInPage"));
    KtFillTexts(texts_, {
        {u"List Query", u"依时间搜索明细", u"依時間搜索明細"},
        {u"Search", u"搜索", u"搜尋"},
        {u"Close", u"关闭", u"關閉"},
        {u"hh:mm Ex:1015", u"时分  例:1015", u"時分  例:1015"},
    });
    setWindowTitle(q(texts_.GetText(0)));
    auto* grid = new QGridLayout(this);
    const auto digits = [this](int id, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        e->setMaxLength(length);
        // Digits only, so toInt() in the handlers sees no sign; an empty field reads as 0. The
        // validator and the filter are children of the edit and die with it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->installEventFilter(new SelectOnFocus(e));
        return e;
    };
    time_ = digits(IDC_TIME, 4);
    date_ = digits(IDC_DATE, 8);
    date_->hide();
    grid->addWidget(new QLabel(q(texts_.GetText(3)), this), 0, 0);
    grid->addWidget(time_, 0, 1);
    auto* searchButton = new QPushButton(q(texts_.GetText(1)), this);
    searchButton->setObjectName(QString::number(IDC_SEARCH));
    searchButton->setAutoDefault(false);
    auto* closeButton = new QPushButton(q(texts_.GetText(2)), this);
    closeButton->setObjectName(QString::number(IDC_CLOSE));
    closeButton->setAutoDefault(false);
    grid->addWidget(searchButton, 1, 0);
    grid->addWidget(closeButton, 1, 1);
    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in either field searches (there is no default button to close the dialog).
    connect(time_, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(date_, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(time_, &QLineEdit::textChanged, this, [this] { onTimeEdited(); });
    connect(date_, &QLineEdit::textChanged, this, [this] { onDateEdited(); });
    if (!aux_)
        return;

    const std::int64_t last = aux_.get_LastDataTime();
    std::tm l{};
    if (localTime(last, l)) {
        moment_ = {l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min, l.tm_sec};
    }
    // A copy is needed because both setText calls fire textChanged, whose handlers write back into
    // moment_. With a last tick at 14:35:27 the time field gets "1435", onTimeEdited sets the
    // second to 0, and the copy restores 27.
    const Moment shown = moment_;
    date_->setText(QString::asprintf("%08d", shown.year * 10000 + shown.month * 100 + shown.day));
    time_->setText(QString::asprintf("%04d", shown.hour * 100 + shown.minute));
    // The text shown stands for the last tick's own second until the user types.
    moment_.second = shown.second;
    const std::int64_t first = aux_.GetFirstDataTime();
    std::tm f{};
    // True when the first tick lies on another calendar day than the last, so that a date is a
    // real choice.
    const bool otherDay =
        localTime(first, f) && (f.tm_year != l.tm_year || f.tm_mon != l.tm_mon || f.tm_mday != l.tm_mday);
    date_->setEnabled(otherDay);
    time_->setFocus();
}

void Dlg_FindTimeInPage::onTimeEdited()
{
    // The value splits at the hundreds: 1015 gives 10:15 and 930 gives 9:30. A value of 2400 or
    // more leaves moment_ alone, while minutes above 59 pass here and are capped in clampedTime.
    const int value = time_->text().toInt();
    if (value >= 2400)
        return;
    moment_.hour = value / 100;
    moment_.minute = value % 100;
    moment_.second = 0;
}

void Dlg_FindTimeInPage::onDateEdited()
{
    // 20240315 splits into 2024, 3 and 15.
    const int value = date_->text().toInt();
    if (value >= 29991231)
        return;
    moment_.year = value / 10000;
    moment_.month = (value / 100) % 100;
    moment_.day = value % 100;
}

std::int64_t Dlg_FindTimeInPage::clampedTime(Moment m)
{
    m.year = m.year >= 2100 ? 2099 : std::max(m.year, 1975);
    m.month = std::clamp(m.month, 1, 12);
    // The day is capped at 31 whatever the month; mktime carries the excess over, so 31 April
    // becomes 1 May.
    m.day = std::clamp(m.day, 1, 31);
    m.hour = std::min(m.hour, 23);
    m.minute = std::min(m.minute, 59);
    m.second = std::min(m.second, 59);
    std::tm t{};
    // tm counts years from 1900 and months from 0.
    t.tm_year = m.year - 1900;
    t.tm_mon = m.month - 1;
    t.tm_mday = m.day;
    t.tm_hour = m.hour;
    t.tm_min = m.minute;
    t.tm_sec = m.second;
    t.tm_isdst = -1;   // daylight saving as the system has it
    return static_cast<std::int64_t>(std::mktime(&t));
}

void Dlg_FindTimeInPage::search()
{
    if (!aux_)
        return;
    std::int64_t t = clampedTime(moment_);
    // With the last tick on Tuesday at 10:00, a typed 1430 gives Tuesday 14:30, which lies ahead,
    // so Monday 14:30 is searched. The last time is asked for anew, as the list may have grown
    // since the dialog opened.
    if (t > aux_.get_LastDataTime())
        t -= kDay;
    aux_.FindInTime(t);
    // Leaves the text selected, so the next digits typed replace it.
    time_->selectAll();
    time_->setFocus();
}

} // namespace tessel
