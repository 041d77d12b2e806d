/*
 * Builds the drawing defaults dialog in code and runs it modally. The constructor copies the
 * application's defaults, the chooser buttons change only that copy, and the width stays in its
 * edit field until the dialog is accepted. Accepting then completes the copy, stores it in the
 * settings, broadcasts the change and closes, in that order; cancelling simply drops the copy.
 */
#include "tessel/shell/set_draw_line_dialog.h"

#include "tessel/shell/tessel_app.h"

#include "basic/langtext.h"
#include "basic/langtext_rows.h"
#include "platform/choosers.h"
#include "platform/language.h"
#include "platform/message_bus.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace tessel {

namespace {

// The values are row numbers in the table that text() fills, so a new entry must be added at the
// same position in both.
enum Text { CAPTION, WIDTH_COLOUR, WIDTH, COLOUR, COLOUR_FONT, TYPEFACE, OK, CANCEL };

QString text(int n)
{
    static KtLangText table;
    // The initialiser of a local static runs once, at the first call, so the rows are in place
    // before the first lookup and are not added again.
    static const bool filled = [] {
        KtFillTexts(table, {{u"Line Setting", u"画线设置", u"畫線設定"},
                            {u"Width && Color", u"线宽和颜色", u"線寬和顏色"},
                            {u"Width(1~50)", u"宽度(1~50)", u"寬度(1~50)"},
                            {u"Color", u"颜色", u"顏色"},
                            {u"Color && Typeface", u"颜色和字体", u"顏色和字體"},
                            {u"Typeface", u"字体", u"字體"},
                            {u"Confirm  ", u"确定", u"確定"},
                            {u"Cancel", u"取消", u"取消"}});
        return true;
    }();
    (void)filled;
    // A null result for the user's language falls back to the English row.
    const char16_t* t = table.GetTextOf(platform::userUiLanguage(), n);
    return QString::fromUtf16(t ? t : table.GetTextOf(platform::kLangEnglish, n));
}

QPushButton* button(int n, int id, QWidget* parent)
{
    auto* b = new QPushButton(text(n), parent);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    return b;
}

} // namespace

// Takes 64 bits so that a large typed number is limited before it is narrowed: 0 becomes 1, 75
// becomes 50.
std::int32_t SetDrawLineDialog::clampWidth(std::int64_t width)
{
    return std::int32_t(std::clamp<std::int64_t>(width, 1, 50));
}

SetDrawLineDialog::SetDrawLineDialog(TesselApp& app, QWidget* parent)
    : QDialog(parent), app_(app), copy_(app.settings().drawing)
{
    setObjectName(QStringLiteral("dialog197"));
    setWindowTitle(text(CAPTION));

    auto* lines = new QGroupBox(text(WIDTH_COLOUR), this);
    width_ = new QLineEdit(QString::number(clampWidth(copy_.lineWidth)), lines);
    width_->setObjectName(QStringLiteral("edit1077"));
    // The validator only keeps the input to at most nine digits and lets the field be empty while
    // typing; the range 1 to 50 is enforced by clampWidth() on accepting.
    width_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), width_));
    auto* lineColour = button(COLOUR, 1037, lines);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(width_);
    lineRow->addWidget(lineColour);
    auto* inLines = new QVBoxLayout(lines);
    inLines->addWidget(new QLabel(text(WIDTH), lines));
    inLines->addLayout(lineRow);

    auto* labels = new QGroupBox(text(COLOUR_FONT), this);
    auto* textColour = button(COLOUR, 1040, labels);
    auto* textFont = button(TYPEFACE, 1039, labels);
    auto* labelRow = new QHBoxLayout(labels);
    labelRow->addWidget(textColour);
    labelRow->addWidget(textFont);

    auto* ok = button(OK, 1, this);
    ok->setDefault(true);
    auto* cancel = button(CANCEL, 2, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines);
    layout->addWidget(labels);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &SetDrawLineDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineColour, &QPushButton::clicked, this, [this] {
        // The chooser's result is optional; without a value the copy keeps its colour.
        if (const auto chosen = platform::chooseColor(copy_.lineColor, QApplication::activeWindow()))
            copy_.lineColor = *chosen;
    });
    connect(textColour, &QPushButton::clicked, this, [this] {
        if (const auto chosen = platform::chooseColor(copy_.textColor, QApplication::activeWindow()))
            copy_.textColor = *chosen;
    });
    connect(textFont, &QPushButton::clicked, this, [this] {
        if (const auto chosen = platform::chooseFont(copy_.textFont, this))
            copy_.textFont = *chosen;
    });
}

void SetDrawLineDialog::accept()
{
    // An empty field converts to 0 and is stored as 1; "120" is stored as 50.
    copy_.lineWidth = clampWidth(width_->text().toLongLong());
    // Stored before the event goes out, so a receiver that reads the settings while handling it
    // finds the new values.
    app_.settings().drawing = copy_;
    platform::BusEvent event{platform::BUS_DRAWLINESET, 0, nullptr};
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(sender_.handle())), nullptr);
    QDialog::accept();
}

void ShowSetDrawLineDlg(TesselApp& app)
{
    SetDrawLineDialog dialog(app, QApplication::activeWindow());
    dialog.exec();
}

} // namespace tessel
