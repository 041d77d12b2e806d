/*
 * Shows and edits the alert conditions of one commodity on three tabs: thresholds, sounds and
 * trigger times. Each page has six edits, one per slot of kSlotKinds, and Init ties each slot to
 * the matching record in the radar's own list. The indices must therefore be set before the sheet
 * is shown, and the list must stay in place while it is open. A page is bound when it first
 * appears. Typing changes only the edits; accept() validates the bound pages and then lets each
 * write its records, so Cancel leaves them as they were.
 */
#include "tessel/watchwin/radar_item_sheet.h"

#include "basic/qtext.h"
#include "platform/filedialog.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/alert_outputs.h"
#include "tessel/watchwin/radar_texts.h"
#include "tessel/watchwin/watch_texts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <ctime>

namespace tessel {

namespace {

// What assigns a condition to a slot: its field and, unless compare is -1, its comparison. The
// position in kSlotKinds is the slot number that also indexes the edits, the records and the id
// tables, so all of them must keep the same order.
struct SlotKind {
    std::int16_t field;
    int compare;   // -1: any
    DialogTexts label;
};
const SlotKind kSlotKinds[RadarItemPageBase::kSlots] = {
    {kAlertLast, kCompareBelow, {u"Below Support", u"成交价跌破下限", u"成交價跌破下限"}},
    {kAlertLast, kCompareAbove, {u" Break Cap", u"成交价突破上限", u"成交價突破上限"}},
    {kAlertChangePercent, kCompareAbove, {u"Rise(%)", u"涨幅超过(%)", u"漲幅超過(%)"}},
    {kAlertChangePercent, kCompareBelow, {u" Fall(%)", u"跌幅超过(%)", u"跌幅超過(%)"}},
    {kAlertTradeVolume, -1, {u"Immd. Vol", u"瞬间单量", u"瞬間單量"}},
    {kAlertTotalVolume, -1, {u"Ttl. Vol", u"累计总量", u"累計總量"}}};
// The slot whose threshold is stored with the opposite sign; see RadarItemPage::OnOK.
constexpr int kFallSlot = 3;

const DialogTexts kPageTitles[] = {{u"Alert Setting", u"警示条件", u"警示條件"},
                                   {u"Alert Sound", u"警示声音", u"警示聲音"},
                                   {u"Reset", u"条件重启", u"條件重啟"}};
// Ids are unique only within a page: 1040 is a browse button on the sound page and a reset button
// on the reset page, and the edits have the same ids on all three. Look controls up from their
// page, not from the sheet.
const int kBrowseIds[RadarItemPageBase::kSlots] = {1040, 1047, 1043, 1049, 1045, 1051};
const int kTestIds[RadarItemPageBase::kSlots] = {1041, 1048, 1044, 1050, 1046, 1052};
const int kResetIds[RadarItemPageBase::kSlots] = {1040, 1044, 1045, 1046, 1047, 1048};

// Longest texts in UTF-16 units, applied both as the edits' maximum length and when OnOK reads
// them.
constexpr int kConditionUnits = 19;
constexpr int kSoundUnits = 259;

using basic::q;

int slotOf(const _USRADAR& r)
{
    // A price condition with kCompareAbove fails slot 0 on the comparison and matches slot 1; a
    // total volume condition matches slot 5 whatever it compares.
    for (int s = 0; s < RadarItemPageBase::kSlots; ++s)
        if (r.FieldId == kSlotKinds[s].field && (kSlotKinds[s].compare < 0 || r.Compare == kSlotKinds[s].compare))
            return s;
    return -1;
}

QPushButton* smallButton(QWidget* parent, const QString& text, int id)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    return b;
}

} // namespace

const int RadarItemPageBase::kEditIds[kSlots] = {1034, 1039, 1036, 1035, 1037, 1038};

// Formats a time in the local time zone. The result is empty for a null pattern, for a time that
// cannot be converted and for output longer than 128 bytes.
std::u16string FormatTime64(const char16_t* pattern, std::int64_t time)
{
    if (!pattern)
        return {};
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    const std::string format = QString::fromUtf16(pattern).toStdString();
    char out[129] = {};
    // strftime returns 0 when the text and its terminator do not fit, and the buffer is then not
    // usable. Pattern and output both pass through as UTF-8.
    const std::size_t n = std::strftime(out, sizeof out, format.c_str(), &local);
    if (n == 0 || n > 128)
        return {};
    return QString::fromUtf8(out, static_cast<qsizetype>(n)).toStdU16String();
}

// Reads the number at the start of the text after removing all commas; what follows it is ignored.
// "1,250.5" gives 1250.5, "12%" gives 12 and ".5" gives 0.5, while "abc", "." and an empty text
// give nullopt, which callers can tell apart from a real 0.
std::optional<double> ParseThreshold(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+))"));
    QString digits = text;
    digits.remove(u',');
    const QRegularExpressionMatch m = number.match(digits);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0).trimmed().toDouble();
}

RadarItemPageBase::RadarItemPageBase(TesselApp& app, QWidget* parent) : QWidget(parent), app_(app)
{
    // Created in the base so that the derived constructors can lay the edits out and set their
    // limits.
    for (int s = 0; s < kSlots; ++s) {
        edits_[std::size_t(s)] = new QLineEdit(this);
        edits_[std::size_t(s)]->setObjectName(QString::number(kEditIds[s]));
    }
}

// Builds one row per slot: label, edit, then whatever extra adds from column 2 on. It runs extra
// before returning, so anything that uses must be ready by the time of the call.
void RadarItemPageBase::layOut(const std::function<void(int, QGridLayout*, int)>& extra)
{
    const std::uint16_t language = platform::userUiLanguage();
    auto* grid = new QGridLayout(this);
    for (int s = 0; s < kSlots; ++s) {
        grid->addWidget(new QLabel(q(kSlotKinds[s].label.in(language)).trimmed(), this), s, 0);
        grid->addWidget(edit(s), s, 1);
        if (extra)
            extra(s, grid, s);
    }
    grid->setRowStretch(kSlots, 1);
    grid->setColumnStretch(1, 1);
}

void RadarItemPageBase::Init()
{
    if (initialised_)
        return;
    // Set even if no list is found. accept() then still calls the page, but with no records bound
    // there is nothing to write.
    initialised_ = true;
    UserComRadar* radar = app_.alerts ? &app_.alerts->alertRadar() : nullptr;
    UserComRadar::Conditions* list = radar ? radar->ConditionsOf(groupIndex, itemIndex) : nullptr;
    if (!list)
        return;   // nothing bound: the page keeps its look and its OK writes nothing
    // Only slots that have a condition are enabled again below, so the user cannot type into one
    // with nowhere to store it.
    for (QLineEdit* e : edits_)
        e->setEnabled(false);
    for (_USRADAR& r : *list) {
        const int s = slotOf(r);
        if (s < 0)
            continue;
        // Points into the radar's list rather than to a copy, which is how OnOK changes the
        // condition itself. If two conditions fall into one slot, the later one is shown and
        // edited.
        records_[std::size_t(s)] = &r;
        edit(s)->setEnabled(true);
        fill(s, r);
    }
}

RadarItemPage::RadarItemPage(TesselApp& app, QWidget* parent) : RadarItemPageBase(app, parent)
{
    layOut();
    for (int s = 0; s < kSlots; ++s)
        edit(s)->setMaxLength(kConditionUnits);
    // Volumes take digits only.
    for (int s : {4, 5})
        edit(s)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit(s)));
}

void RadarItemPage::fill(int slot, const _USRADAR& record)
{
    edit(slot)->setText(q(record.condition()));
}

bool RadarItemPage::Validate()
{
    // A text with no number would be a threshold of 0 that fires at once: refused.
    for (int s = 0; s < kSlots; ++s) {
        // An empty text is allowed: it is how a condition is switched off. Slots without a record
        // are skipped.
        if (!record(s) || edit(s)->text().isEmpty() || ParseThreshold(edit(s)->text()))
            continue;
        static const DialogTexts kNotANumber{u"Not a number: %1", u"不是数字：%1", u"不是數字：%1"};
        platform::messageBox(this, q(kNotANumber.in(platform::userUiLanguage())).arg(edit(s)->text()).toStdU16String(),
                             {}, platform::MB_OK | platform::MB_ICONWARNING);
        edit(s)->setFocus();
        return false;
    }
    return true;
}

void RadarItemPage::OnOK()
{
    for (int s = 0; s < kSlots; ++s) {
        _USRADAR* r = record(s);
        if (!r)
            continue;
        const QString text = edit(s)->text().left(kConditionUnits);
        // Compared as text, so opening the sheet and pressing OK does not re-arm a condition that
        // has already fired.
        if (text.toStdU16String() == r->condition())
            continue;   // unchanged: threshold and trigger time stay
        r->setCondition(text.toStdU16String());
        if (text.isEmpty()) {
            // An emptied edit takes the condition out of use; a threshold of 0 would still be a
            // limit.
            r->Threshold = _USRADAR::NoThreshold();
        } else {
            // Validate has already refused text without a number. A fall is typed as a positive
            // figure and stored negative: "5" in the fall slot becomes -5, in the rise slot it
            // stays 5.
            const double value = ParseThreshold(text).value_or(0);
            r->Threshold = s == kFallSlot ? -value : value;
        }
        // A changed condition starts afresh, so an earlier trigger no longer counts.
        r->TriggerTime = 0;
    }
}

RadarItemSoundPage::RadarItemSoundPage(TesselApp& app, QWidget* parent) : RadarItemPageBase(app, parent)
{
    // Must come before layOut, whose callback reads the tooltips from these texts.
    FillRadarSoundTexts(texts_);
    layOut([this](int s, QGridLayout* grid, int row) {
        QPushButton* browse = smallButton(this, QStringLiteral("..."), kBrowseIds[s]);
        QPushButton* test = smallButton(this, QStringLiteral(">"), kTestIds[s]);
        browse->setToolTip(QString::fromUtf16(texts_.GetText(kRsBrowseTip)));
        test->setToolTip(QString::fromUtf16(texts_.GetText(kRsPlayTip)));
        grid->addWidget(browse, row, 2);
        grid->addWidget(test, row, 3);
        connect(browse, &QPushButton::clicked, this, [this, s] { OnBrowse(s); });
        connect(test, &QPushButton::clicked, this, [this, s] { OnTest(s); });
    });
    for (int s = 0; s < kSlots; ++s)
        edit(s)->setMaxLength(kSoundUnits);
}

void RadarItemSoundPage::fill(int slot, const _USRADAR& record)
{
    edit(slot)->setText(q(record.sound()));
    edit(slot)->setToolTip(q(record.sound()));
}

void RadarItemSoundPage::OnBrowse(int slot)
{
    // A cancelled file dialog gives no value and leaves the present path alone.
    const std::optional<std::string> chosen = platform::getOpenFileName(this, u"Windows SoundFile (*.wav)|*.wav||");
    if (!chosen)
        return;
    edit(slot)->setText(QString::fromStdString(*chosen));
    // Read back from the edit, because setText cuts a path longer than kSoundUnits and the tooltip
    // should show what was kept.
    edit(slot)->setToolTip(edit(slot)->text());
}

bool RadarItemSoundPage::checkWave(int slot)
{
    // A path that is not a wave file is reported and then cleared, so after a false result the
    // edit is empty and no bad path is left for OnOK to store.
    const QString path = edit(slot)->text();
    if (IsWaveFile(path.toStdU16String()))
        return true;
    QString text = QString::fromUtf16(texts_.GetText(kRsFileError));
    text.replace(QStringLiteral("%s"), path);
    platform::messageBox(this, text.toStdU16String(), texts_.GetText(kRsError), platform::MB_OK | platform::MB_ICONWARNING);
    edit(slot)->clear();
    edit(slot)->setToolTip(QString());
    return false;
}

void RadarItemSoundPage::OnTest(int slot)
{
    // An empty path stands for the system sound, so it is played without a file check.
    if (edit(slot)->text().isEmpty()) {
        if (!PlayAlertSound({}))
            platform::messageBox(this, texts_.GetText(kRsSystemFailed));
        return;
    }
    if (!checkWave(slot))
        return;
    if (!PlayAlertSound(edit(slot)->text().toStdU16String()))
        platform::messageBox(this, texts_.GetText(kRsPlayFailed));
}

bool RadarItemSoundPage::Validate()
{
    for (int s = 0; s < kSlots; ++s)
        if (!edit(s)->text().isEmpty())
            checkWave(s);
    // A bad path does not block OK: checkWave has warned and emptied the edit, and the condition
    // goes on without a file of its own.
    return true;
}

void RadarItemSoundPage::OnOK()
{
    for (int s = 0; s < kSlots; ++s) {
        _USRADAR* r = record(s);
        const std::u16string text = edit(s)->text().left(kSoundUnits).toStdU16String();
        // A new sound never re-arms a fired condition.
        if (r && text != r->sound())
            r->setSound(text);
    }
}

RadarItemResetPage::RadarItemResetPage(TesselApp& app, QWidget* parent) : RadarItemPageBase(app, parent)
{
    const std::uint16_t language = platform::userUiLanguage();
    const DialogTexts resetText{u"Reset", u"重启", u"重啟"};
    layOut([this, language, resetText](int s, QGridLayout* grid, int row) {
        auto* reset = new QPushButton(q(resetText.in(language)), this);
        reset->setObjectName(QString::number(kResetIds[s]));
        reset->setAutoDefault(false);
        grid->addWidget(reset, row, 2);
        connect(reset, &QPushButton::clicked, this, [this, s] { OnReset(s); });
    });
    // The times can be read and copied, but only the reset button clears them.
    for (QLineEdit* e : edits_)
        e->setReadOnly(true);
}

void RadarItemResetPage::fill(int slot, const _USRADAR& record)
{
    // A time of 0 means not triggered and shows as an empty edit, the same state that OnReset
    // produces.
    const QString when = record.TriggerTime > 0 ? q(FormatTime64(u"%Y-%m-%d %H:%M:%S", record.TriggerTime)) : QString();
    edit(slot)->setText(when);
    edit(slot)->setToolTip(when);
}

void RadarItemResetPage::OnReset(int slot)
{
    // Only the display is cleared here. The record changes in OnOK, so Cancel keeps the trigger
    // time.
    edit(slot)->clear();
    edit(slot)->setToolTip(QString());
}

void RadarItemResetPage::OnOK()
{
    // An empty edit means either just reset or never triggered, and writing 0 is right for both.
    // The condition page also only ever writes 0 here, so the order of the two pages does not
    // matter.
    for (int s = 0; s < kSlots; ++s)
        if (_USRADAR* r = record(s); r && edit(s)->text().isEmpty())
            r->TriggerTime = 0;
}

SetRadarItemPro::SetRadarItemPro(TesselApp& app, const QString& caption, QWidget* parent, int firstPage)
    : QDialog(parent), tabs_(new QTabWidget(this)), condition_(new RadarItemPage(app, this)),
      sound_(new RadarItemSoundPage(app, this)), reset_(new RadarItemResetPage(app, this)),
      first_(firstPage >= 0 && firstPage <= 2 ? firstPage : 0)
{
    setWindowTitle(caption);
    const std::uint16_t language = platform::userUiLanguage();
    RadarItemPageBase* pages[] = {condition_, sound_, reset_};
    for (int n = 0; n < 3; ++n)
        tabs_->addTab(pages[n], q(kPageTitles[n].in(language)));
    // Set before currentChanged is connected; the first page is bound by showEvent. A firstPage
    // outside 0 to 2 has already become 0.
    tabs_->setCurrentIndex(first_);
    // No Apply: OK and Cancel only.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetRadarItemPro::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetRadarItemPro::reject);
    // Before the sheet is visible the indices may not be set yet, and Init runs only once, so
    // binding too early would fix the page to the wrong commodity.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int n) {
        if (isVisible())
            if (RadarItemPageBase* p = page(n))
                p->Init();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    resize(460, 300);
}

RadarItemPageBase* SetRadarItemPro::page(int n) const
{
    // The order must agree with the tabs added in the constructor and with kPageTitles.
    RadarItemPageBase* pages[] = {condition_, sound_, reset_};
    return n >= 0 && n < 3 ? pages[n] : nullptr;
}

void SetRadarItemPro::SetIndices(int group, int item)
{
    group_ = group;
    item_ = item;
    // Has no effect on a page that is already bound, since Init does not run a second time.
    for (int n = 0; n < 3; ++n) {
        page(n)->groupIndex = group;
        page(n)->itemIndex = item;
    }
}

void SetRadarItemPro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events are harmless, as Init returns at once for a bound page.
    if (RadarItemPageBase* p = page(tabs_->currentIndex()))
        p->Init();
}

void SetRadarItemPro::accept()
{
    // All bound pages are validated before any of them writes, so a refusal leaves every record
    // unchanged. The refusing page is brought to the front and the sheet stays open. Pages that
    // were never shown take no part.
    for (int n = 0; n < 3; ++n)
        if (page(n)->initialised() && !page(n)->Validate()) {
            tabs_->setCurrentIndex(n);
            return;
        }
    for (int n = 0; n < 3; ++n)
        if (page(n)->initialised())
            page(n)->OnOK();
    QDialog::accept();
}

} // namespace tessel
