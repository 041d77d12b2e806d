/*
 * Builds a read-only agreement box with two buttons and returns the user's answer as the dialog's
 * result. The language is read once, in the constructor, and each call of RunTreaty makes a new
 * dialog, so a language change shows the next time it runs.
 */
#include "tessel/watchwin/dlg_treaty.h"

#include "platform/language.h"
#include "tessel/watchwin/watch_texts.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

const DialogTexts kTitle{u"User Agreement", u"用户协议", u"用戶協議"};
const DialogTexts kAgree{u"Agree", u"同意", u"同意"};
const DialogTexts kDisagree{u"Disagree", u"不同意", u"不同意"};

} // namespace

Dlg_Treaty::Dlg_Treaty(QWidget* parent) : QDialog(parent), text_(new QPlainTextEdit(this))
{
    const std::uint16_t language = platform::userUiLanguage();
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QString::fromStdU16String(kTitle.in(language)));
    text_->setObjectName(QStringLiteral("1072"));
    text_->setReadOnly(true);
    // The agreement's line breaks are CR LF pairs.
    text_->setPlainText(QString::fromStdU16String(TreatyText(language)).remove(QLatin1Char('\r')));
    auto* agree = new QPushButton(QString::fromStdU16String(kAgree.in(language)), this);
    agree->setObjectName(QStringLiteral("1"));
    // Enter therefore counts as agreement, while Escape rejects.
    agree->setDefault(true);
    auto* disagree = new QPushButton(QString::fromStdU16String(kDisagree.in(language)), this);
    disagree->setObjectName(QStringLiteral("2"));
    connect(agree, &QPushButton::clicked, this, &QDialog::accept);
    connect(disagree, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(agree);
    buttons->addWidget(disagree);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(460, 320);
}

int RunTreaty(QWidget* parent)
{
    // The dialog lives on the stack and is destroyed on return, even though it has a parent.
    // Callers must compare the result with QDialog::Accepted, as every other way of ending counts
    // as refusal.
    Dlg_Treaty treaty(parent);
    return treaty.exec();
}

} // namespace tessel
