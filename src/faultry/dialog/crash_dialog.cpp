/*
 * Shows the user a crash report and offers to restart the program. readReport unpacks the file
 * that the crash handler wrote, and the constructor shows that text whole or reduced by briefOf,
 * in one of three languages. Both buttons end in accept(), and the crashed process waits for the
 * dialog program to end.
 */
#include "faultry/dialog/crash_dialog.h"
#include "basic/qtext.h"
#include "platform/language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <zlib.h>

namespace faultry {

namespace {

struct Texts {
    const char16_t* caption;
    const char16_t* apology;
    const char16_t* restart;
    const char16_t* close;
};

const Texts kEnglish = {
    u"Unknown Error",
    u"    We are sorry: the program met an unknown error. The module or error message below will be reported "
    u"automatically, and we will look into it and solve it as soon as we can. We apologise for the inconvenience.",
    u"Restart", u"Close"};
const Texts kTraditional = {
    u"發生未知錯誤",
    u"    非常抱歉，本軟體發生了未知錯誤，以下錯誤模組或錯誤訊息將自動上報。我們會盡快分析并解決此問題。給您帶來的不便深表歉意！",
    u"重開軟體", u"關閉軟體"};
const Texts kSimplified = {
    u"出现未知错误",
    u"    非常抱歉，本软件出现了未知错误，以下错误模块或错误信息将自动上报。我们会尽快分析并解决此问题。给您带来的不便深表歉意！",
    u"重启软件", u"关闭软件"};

using basic::q;

} // namespace

std::string readReport(const std::string& reportFile)
{
    std::string text;
    gzFile in = gzopen(reportFile.c_str(), "rb");
    // The handler passes an empty name when it wrote no report; the open then fails and the text
    // is empty.
    if (!in)
        return text;
    char buffer[16384];
    // gzread returns 0 at the end and -1 on an error; both stop the loop and keep what was read so
    // far.
    for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    gzclose(in);
    // The report is stored with its terminating NUL, which must not reach the text box.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

std::string briefOf(const std::string& fullText)
{
    std::string brief;
    std::size_t start = 0;
    while (start < fullText.size()) {
        std::size_t end = fullText.find('\n', start);
        // end moves past the newline so the line keeps it; a last line without one runs to the end
        // of the text.
        end = end == std::string::npos ? fullText.size() : end + 1;
        const std::string line = fullText.substr(start, end - start);
        // rfind with position 0 can match only at the start of the line, so it is a prefix test.
        if (line.rfind("PathName:", 0) == 0 || line.rfind("Version:", 0) == 0)
            brief += line;
        start = end;
    }
    return brief;
}

CrashDialog::CrashDialog(const std::string& reportText, bool detailed, const std::string& programPath, unsigned languageId)
    : programPath_(programPath)
{
    // Any language that is neither form of Chinese gets English.
    const Texts& t = platform::isTraditionalChinese(static_cast<std::uint16_t>(languageId)) ? kTraditional
                     : languageId == platform::kLangSimplifiedChinese                        ? kSimplified
                                                                                             : kEnglish;
    setWindowTitle(q(t.caption));
    // CustomizeWindowHint drops the default title bar buttons, so the window has a title but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* apology = new QLabel(q(t.apology));
    apology->setWordWrap(true);
    text_ = new QPlainTextEdit(QString::fromLocal8Bit(detailed ? reportText : briefOf(reportText)));
    text_->setReadOnly(true);
    text_->setObjectName(QStringLiteral("201"));
    restart_ = new QPushButton(q(t.restart));
    restart_->setObjectName(QStringLiteral("202"));
    close_ = new QPushButton(q(t.close));
    close_->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(apology, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restart_);
    buttons->addWidget(close_);
    // Widgets made without a parent become children of the dialog through this layout, and are
    // deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(494, 334);

    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(restart_, &QPushButton::clicked, this, [this] { restartProgram(); });
}

void CrashDialog::restartProgram()
{
    const QString path = QString::fromStdString(programPath_);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The folder with its slash becomes the working directory: "/opt/app/run" gives "/opt/app/". A
    // path without a slash starts nothing, but the dialog still closes.
    if (slash >= 0)
        QProcess::startDetached(path, {QStringLiteral("/rerun")}, path.left(slash + 1));
    accept();
}

} // namespace faultry
