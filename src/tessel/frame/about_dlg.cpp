/*
 * Builds a fixed-size dialog that shows the program icon, the name in bold and one line with the
 * version and date. The constructor does all the work: it picks the texts for the language, reads
 * both values from the ini file it is given and lays out the widgets. Afterwards versionLine only
 * reads the label back.
 */
#include "tessel/frame/about_dlg.h"

#include "basic/langtext_rows.h"
#include "platform/profile.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessel {

namespace {

constexpr std::size_t kTextChars = 261; // 260 characters and the terminator

QString readVersionValue(const std::string& ini, const char16_t* key)
{
    return QString::fromStdU16String(platform::profile::readString(ini, u"versionInfo", key, u"", kTextChars));
}

} // namespace

CAboutDlg::CAboutDlg(const std::string& configIni, QWidget* parent) : QDialog(parent)
{
    KtLangText texts;
    KtFillTexts(texts, {{u"About Tessel", u"关于 Tessel", u"關於 Tessel"},
                        {u"Version %1 (%2)", u"版本 %1 (%2)", u"版本 %1 (%2)"}});
    setWindowTitle(QString::fromUtf16(texts.GetText(0)));
    auto* icon = new QLabel(this);
    icon->setPixmap(windowIcon().pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("Tessel"), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // The two-argument arg fills %1 and %2 in one pass, so a percent sequence inside the version
    // value is not taken as a place for the date.
    version_ = new QLabel(QString::fromUtf16(texts.GetText(1))
                              .arg(readVersionValue(configIni, u"version"), readVersionValue(configIni, u"date")),
                          this);
    version_->setObjectName(QStringLiteral("version"));
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(buttons);
    // Comes last because the size hint counts only what the layouts already hold.
    setFixedSize(sizeHint());
}

QString CAboutDlg::versionLine() const { return version_->text(); }

} // namespace tessel
