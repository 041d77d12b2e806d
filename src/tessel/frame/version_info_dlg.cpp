/*
 * Builds a read-only form and fills it from two ini files. The constructor creates the fields with
 * labels in the requested language and then calls OnInitDialog, which reads the version, the date
 * and a language-dependent explanation from one file and the trading version from the other. The
 * values live only in the widgets, so the accessors return what the dialog shows. All reading
 * happens once, during construction.
 */
#include "tessel/frame/version_info_dlg.h"
#include "basic/qtext.h"

#include "platform/language.h"
#include "platform/profile.h"
#include "tessel/shell/version_info.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessel {

using basic::q;

namespace {

constexpr std::size_t kTextChars = 261;          // 260 characters and the terminator
constexpr std::size_t kOrderVersionChars = 31;   // 30 characters and the terminator
// Raw size of an explanation: 260 UTF-16 units, of which the last is forced to zero, so at most
// 259 characters are shown.
constexpr std::size_t kExplainBytes = 520;

struct Labels {
    const char16_t* order;
    const char16_t* version;
    const char16_t* date;
    const char16_t* explain;
    const char16_t* caption;
};

// A language that is not Chinese gets the English labels. The pointers refer to string literals,
// so the returned copy stays valid.
Labels labelsFor(std::uint16_t language)
{
    if (language == platform::kLangSimplifiedChinese)
        return {u"交易版本:", u"当前版本:", u"更新时间:", u"说　　明:", u"版本信息"};
    if (platform::isTraditionalChinese(language))
        return {u"交易版本:", u"當前版本:", u"更新時間:", u"說　　明:", u"版本資訊"};
    return {u"Trading:", u"Version:", u"Date:", u"Explain:", u"Version Information"};
}

QLineEdit* readOnlyLine(int id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    // The control number becomes part of the object name, IDC_VERSION giving "control1086".
    edit->setObjectName(QStringLiteral("control%1").arg(id));
    return edit;
}

} // namespace

CVersionInfoDlg::CVersionInfoDlg(const std::string& configIni, const std::string& dataRoot, std::uint16_t language,
                                 QWidget* parent)
    : QDialog(parent)
{
    const Labels labels = labelsFor(language);
    setWindowTitle(QString::fromUtf16(labels.caption));
    orderVersion_ = readOnlyLine(IDC_ORDER_VERSION, this);
    version_ = readOnlyLine(IDC_VERSION, this);
    date_ = readOnlyLine(IDC_DATE, this);
    explain_ = new QPlainTextEdit(this);
    explain_->setReadOnly(true);
    explain_->setObjectName(QStringLiteral("control%1").arg(IDC_EXPLAIN));
    explain_->setMinimumSize(320, 120);
    explain_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    explain_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf16(labels.order), orderVersion_);
    form->addRow(QString::fromUtf16(labels.version), version_);
    form->addRow(QString::fromUtf16(labels.date), date_);
    form->addRow(QString::fromUtf16(labels.explain), explain_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Runs last because it writes into the four fields created above.
    OnInitDialog(configIni, dataRoot, language);
}

void CVersionInfoDlg::OnInitDialog(const std::string& ini, const std::string& dataRoot, std::uint16_t language)
{
    using platform::profile::readString;
    version_->setText(q(readString(ini, u"versionInfo", u"version", u"", kTextChars)));
    date_->setText(q(readString(ini, u"versionInfo", u"date", u"", kTextChars)));

    // The lambda names the candidates, 3 becoming "3explain"; the entry found then goes between
    // the brackets of the key read below.
    const std::optional<std::u16string> entry =
        findVersionEntry(ini, versionEntryCount(ini), [](int i) { return QString::number(i).toStdU16String() + u"explain"; },
                         versionEntryLanguage(language));
    char16_t text[kExplainBytes / 2] = {};
    if (entry && platform::profile::readStruct(ini, u"versionInfo", u"explain[" + *entry + u"]", text, sizeof text)) {
        // The stored bytes need not end in a zero, and fromUtf16 without a length reads up to one,
        // so the last unit is overwritten. With no entry or a failed read the field stays empty.
        text[kExplainBytes / 2 - 1] = 0;
        explain_->setPlainText(QString::fromUtf16(text));
    }

    orderVersion_->setText(q(readString(dataRoot + "Order/Config/Config.ini", u"VersionInfo", u"Version", u"<NULL>",
                                        kOrderVersionChars)));
}

QString CVersionInfoDlg::version() const { return version_->text(); }
QString CVersionInfoDlg::date() const { return date_->text(); }
QString CVersionInfoDlg::explanation() const { return explain_->toPlainText(); }
QString CVersionInfoDlg::orderVersion() const { return orderVersion_->text(); }

} // namespace tessel
