/*
 * Builds the dialog that edits a line's width and colour and holds the results until the caller
 * reads them. The colour is taken over as soon as it is chosen, the width only when OK is pressed,
 * so the values count only after exec returns Accepted. Captions follow the user's interface
 * language and fall back to English.
 */
#include "linora/line_width_dialog.h"

#include "basic/langtext.h"
#include "basic/langtext_rows.h"
#include "platform/language.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace linora {

namespace {

// The values are row numbers of the table below, so both must keep the same order.
enum Text { CAPTION, GROUP, WIDTH, COLOUR, OK, CANCEL };

QString text(int n)
{
    static KtLangText table;
    static const bool filled = [] {
        KtFillTexts(table, {{u"Line setting", u"线段设定", u"線段設定"},
                            {u"Setting", u"设定", u"設定"},
                            {u"Width(1~50)", u"宽度(1~50)", u"寬度(1~50)"},
                            {u"Color", u"颜色", u"顏色"},
                            {u"OK", u"确定", u"確定"},
                            {u"Cancel", u"取消", u"取消"}});
        return true;
    }();
    (void)filled;
    const char16_t* t = table.GetTextOf(platform::userUiLanguage(), n);
    return QString::fromUtf16(t ? t : table.GetTextOf(platform::kLangEnglish, n));
}

} // namespace

std::optional<platform::COLORREF> chooseColor(platform::COLORREF initial, QWidget* owner)
{
    // Qt keeps custom colours for the whole application; resetting them here stops earlier picks
    // from showing up again.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    return platform::chooseColor(initial, owner);
}

LineWidthDialog::LineWidthDialog(std::int32_t width, platform::COLORREF color, QWidget* parent)
    : QDialog(parent), width_(width), color_(color)
{
    setObjectName(QStringLiteral("dialog102"));
    setWindowTitle(text(CAPTION));
    auto* group = new QGroupBox(text(GROUP), this);
    auto* label = new QLabel(text(WIDTH), group);
    edit_ = new QLineEdit(QString::number(width), group);
    edit_->setObjectName(QStringLiteral("edit1001"));
    // Accepts digits only, but also an empty field and numbers of any length; widthOf brings those
    // into range.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    auto* colour = new QPushButton(text(COLOUR), group);
    colour->setObjectName(QStringLiteral("button1002"));
    auto* row = new QHBoxLayout;
    row->addWidget(edit_);
    row->addWidget(colour);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(label);
    inGroup->addLayout(row);
    auto* ok = new QPushButton(text(OK), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(text(CANCEL), this);
    cancel->setObjectName(QStringLiteral("button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &LineWidthDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(colour, &QPushButton::clicked, this, [this] {
        // A cancelled chooser returns no value and leaves the colour as it was. The next choice
        // starts from the last one made.
        if (const std::optional<platform::COLORREF> chosen = chooseColor(color_, this))
            color_ = *chosen;
    });
}

// Nine digits are at most 999,999,999, so the conversion cannot overflow. "75" gives 50, "0" and
// an empty text give 1, and "0000000012" gives 1 because the cut leaves "000000001".
std::int32_t LineWidthDialog::widthOf(const QString& text)
{
    bool ok = false;
    const long long n = text.left(9).toLongLong(&ok);
    if (!ok || n <= 0)
        return 1;
    return std::int32_t(std::min<long long>(n, 50));
}

void LineWidthDialog::accept()
{
    // Read before the base class closes the dialog with Accepted; after Cancel, width() still
    // returns the value passed in.
    width_ = widthOf(edit_->text());
    QDialog::accept();
}

} // namespace linora
