/*
 * Builds the settings dialog on a private copy of the settings and writes the widgets' values into
 * that copy when the user applies them. The constructor fills the widgets, OnOK reads them back
 * and accepts, and the caller then takes result() and asks groupsChanged(). After a cancel the
 * copy still holds what was passed in.
 */
#include "tessel/compactwin/compact_setup.h"

#include "basic/langtext_rows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tessel {

namespace {

// The values number the rows of kSetupTexts, so both must keep the same order.
enum SetupText { T_TITLE, T_OPACITY, T_SECONDS, T_PAGE_SIZE, T_GROUPS, T_ON_TOP, T_APPLY, T_CANCEL };

constexpr KtTextRow kSetupTexts[] = {
    {u"Table viewer", u"缩小精灵", u"縮小精靈"},
    {u"Opacity (%)", u"不透明度 (%)", u"不透明度 (%)"},
    {u"Seconds per page", u"换页秒数", u"換頁秒數"},
    {u"Commodities per page", u"每页商品数", u"每頁商品數"},
    {u"Watch lists", u"自选组", u"自選組"},
    {u"Always on the top", u"总在最前", u"總在最前"},
    {u"Apply", u"应用", u"套用"},
    {u"Cancel", u"取消", u"取消"},
};

// A slider with its value shown beside it.
QSlider* addSlider(QFormLayout* form, const QString& label, int id, int low, int high, int value)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QString::number(id));
    // The range comes before the value: a new slider ends at 99, so an opacity of 100 set first
    // would be cut to 99. A stored value outside the range is clamped, for example 9 seconds to 5.
    slider->setRange(low, high);
    slider->setValue(value);
    slider->setMinimumWidth(160);
    // Reads the slider rather than the argument, so the label shows the clamped value.
    auto* shown = new QLabel(QString::number(slider->value()));
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(slider, &QSlider::valueChanged, shown, [shown](int v) { shown->setText(QString::number(v)); });
    auto* row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(shown);
    form->addRow(label, row);
    return slider;
}

} // namespace

DlgZoomOutSetup::DlgZoomOutSetup(const CompactSettings& settings, const std::vector<std::u16string>& groupNames,
                                 QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    KtLangText texts;
    KtFillTexts(texts, kSetupTexts);
    const auto text = [&texts](int n) { return QString::fromUtf16(texts.GetText(static_cast<std::uint16_t>(n))); };
    setObjectName(QStringLiteral("DlgZoomOutSetup"));
    setWindowTitle(text(T_TITLE));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    opacity_ = addSlider(form, text(T_OPACITY), IDC_OPACITY, CompactSettings::kMinOpacity, CompactSettings::kMaxOpacity,
                         static_cast<int>(settings.opacity));
    seconds_ = addSlider(form, text(T_SECONDS), IDC_SECONDS, 0, 5, settings.seconds);
    pageSize_ = addSlider(form, text(T_PAGE_SIZE), IDC_PAGE_SIZE, 1, 5, settings.pageSize);
    layout->addLayout(form);

    layout->addWidget(new QLabel(text(T_GROUPS)));
    groups_ = new QListWidget;
    groups_->setObjectName(QString::number(IDC_GROUPS));
    // Four names give rows 0 to 2. As just the end is cut, row i still belongs to groups[i].
    const std::size_t offered = groupNames.empty() ? 0 : groupNames.size() - 1;
    for (std::size_t i = 0; i < offered; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(groupNames[i]), groups_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool checked = i < settings.groups.size() && settings.groups[i] != 0;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(groups_, 1);

    onTop_ = new QCheckBox(text(T_ON_TOP));
    onTop_->setObjectName(QString::number(IDC_ON_TOP));
    onTop_->setChecked(settings.onTop != 0);
    layout->addWidget(onTop_);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(text(T_APPLY), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text(T_CANCEL), QDialogButtonBox::RejectRole);
    // Goes through OnOK instead of straight to accept, so the values are in settings_ before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void DlgZoomOutSetup::OnOK()
{
    settings_.opacity = static_cast<std::uint32_t>(opacity_->value());
    settings_.seconds = static_cast<std::uint16_t>(seconds_->value());
    settings_.pageSize = static_cast<std::uint16_t>(pageSize_->value());
    settings_.onTop = onTop_->isChecked() ? 1 : 0;
    // The position list has no row here, so its flag keeps its value.
    for (int i = 0; i < groups_->count() && i < static_cast<int>(settings_.groups.size()); ++i) {
        const std::int32_t flag = groups_->item(i)->checkState() == Qt::Checked ? 1 : 0;
        // Compares as zero or not zero: a stored flag of 5 with its box still checked is no change
        // and stays 5.
        if ((settings_.groups[static_cast<std::size_t>(i)] != 0) != (flag != 0)) {
            settings_.groups[static_cast<std::size_t>(i)] = flag;
            groupsChanged_ = true;
        }
    }
    accept();
}

} // namespace tessel
