/*
 * Builds the dialog that edits a text label's wording, colour and font on a private copy of its
 * record. The choosers write their answers into the copy at once, while the wording stays in the
 * edit field until accept() moves it over. The caller therefore reads record() only after an
 * accepted result. Captions come from one table of three languages, looked up while the dialog is
 * built.
 */
#include "linora/text_dialog.h"

#include "linora/line_width_dialog.h"

#include "basic/langtext.h"
#include "basic/langtext_rows.h"
#include "platform/choosers.h"
#include "platform/language.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace linora {

namespace {

// The values index the rows of the table filled in text(), so both must keep the same order:
// CAPTION is row 0 and CANCEL row 6.
enum Text { CAPTION, CONTENT, COLOUR_FONT, SET_COLOUR, SET_FONT, OK, CANCEL };

QString text(int n)
{
    static KtLangText table;
    // A static initialiser runs its lambda once, so the table is filled on the first call and
    // shared by later ones.
    static const bool filled = [] {
        KtFillTexts(table, {{u"Text setting", u"文字设置", u"文字設定"},
                            {u"Text", u"文字内容", u"文字內容"},
                            {u"Color and font", u"颜色和字体", u"顏色和字體"},
                            {u"Set color", u"颜色设定", u"顏色設定"},
                            {u"Set font", u"字体设定", u"字體設定"},
                            {u"OK", u"确定", u"確定"},
                            {u"Cancel", u"取消", u"取消"}});
        return true;
    }();
    (void)filled;
    // The language is asked for on each call. When the table has no text for it, the English one
    // is used.
    const char16_t* t = table.GetTextOf(platform::userUiLanguage(), n);
    return QString::fromUtf16(t ? t : table.GetTextOf(platform::kLangEnglish, n));
}

QPushButton* button(int n, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text(n), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TextDialog::TextDialog(const TextLine& record, QWidget* parent) : QDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("dialog201"));
    setWindowTitle(text(CAPTION));
    // Stops at the first zero or at the end of the array, so a text that fills the array without a
    // terminator is not read past its end.
    const char16_t* end = std::find(std::begin(record.text), std::end(record.text), u'\0');
    auto* content = new QGroupBox(text(CONTENT), this);
    edit_ = new QLineEdit(QString::fromUtf16(record.text, end - record.text), content);
    edit_->setObjectName(QStringLiteral("edit201"));
    edit_->setMinimumWidth(320);
    (new QVBoxLayout(content))->addWidget(edit_);

    auto* looks = new QGroupBox(text(COLOUR_FONT), this);
    auto* colour = button(SET_COLOUR, "button202", looks);
    auto* font = button(SET_FONT, "button203", looks);
    auto* row = new QHBoxLayout(looks);
    row->addWidget(colour);
    row->addWidget(font);
    row->addStretch();

    auto* ok = button(OK, "button1", this);
    ok->setDefault(true);
    auto* cancel = button(CANCEL, "button2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content);
    layout->addWidget(looks);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TextDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(colour, &QPushButton::clicked, this, [this] {
        if (const std::optional<platform::COLORREF> chosen = chooseColor(record_.textColor, this))
            record_.textColor = *chosen;
    });
    connect(font, &QPushButton::clicked, this, [this] {
        // The chooser starts from the copy's present font, so a second visit begins with the last
        // choice. Without an answer the copy stays as it was.
        if (const std::optional<platform::LOGFONTW> chosen = platform::chooseFont(record_.font, this))
            record_.font = *chosen;
    });
}

void TextDialog::accept()
{
    const QString typed = edit_->text().left(49);
    // Zeroing the array before the copy ends the text and removes what was left of a longer one.
    std::fill(std::begin(record_.text), std::end(record_.text), u'\0');
    std::copy_n(reinterpret_cast<const char16_t*>(typed.utf16()), typed.size(), record_.text);
    // Comes last, so that the record is complete when the dialog reports its result.
    QDialog::accept();
}

} // namespace linora
