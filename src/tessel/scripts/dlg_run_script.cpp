/*
 * Edits a script, hands it to ScriptRunner and shows what comes back. Menu, toolbar and many of
 * the window's own steps meet in OnCommand, which sets the Run and Stop buttons before it calls
 * the handler. onRun sends the text off, onStarted takes the answer with the procedure names, and
 * bus events reach the script through onMessage and CallOnQuote. running_ is the shared switch: a
 * quote, a start answer or a run error that finds it false is dropped, so onStop and stopOnError
 * both clear it. started_ adds that procedures_ can be relied on.
 */
#include "tessel/scripts/dlg_run_script.h"

#include "basic/ktregistry.h"
#include "basic/qtext.h"
#include "ordaxis/drivers/trade_script_ids.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/language.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "platform/web_browser.h"
#include "quonda/drivers/ovdebug_ids.h"
#include "quonda/drivers/ovquote_fields.h"
#include "quonda/drivers/ovquote_ids.h"
#include "tessel/frame/bus_records.h"
#include "tessel/scripts/script_texts.h"
#include "tessel/scripts/script_trade_gate.h"
#include "tessel/shell/tessel_app.h"
#include "quonda/drivers/quote_event.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tessel {

namespace {

using basic::q;


// A toolbar picture of two letters, for the language buttons.
QIcon letterIcon(const QString& letters, const QColor& colour)
{
    // The background stays transparent, so only the letters show on the toolbar. The font is set
    // in pixels, 10 in a picture of 20, so that two letters fit whatever the screen's resolution.
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(colour);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, letters);
    return QIcon(picture);
}

} // namespace

Dlg_RunScript::Dlg_RunScript(TesselApp& app, QWidget* parent)
    : QDialog(parent), app_(app),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); })
{
    setObjectName(QString::number(kDialogId));
    FillRunScriptTexts(texts_);
    setWindowTitle(QString::fromUtf16(texts_.GetText(kRsTitle)));

    // The three objects the script gets; each finds its control by itself. One that cannot be
    // made stays empty, and the script sees the error when it calls it.
    platform::ClassTable& classes = platform::ClassTable::process();
    debug_ = classes.create(quonda::ovdebug::kClsid);
    quote_ = classes.create(quonda::ovquote::kClsid);
    trade_ = classes.create(ordaxis::trade_script::kClsid);
    // The gate wraps the trade object and is what the runner receives in its place, so it has to
    // exist before the runner is made.
    tradeGate_ = std::make_unique<ScriptTradeGate>(trade_.get(), OrderThrottle(ScriptTradeGate::storedLimit()),
                                                   [this](const std::u16string& line) { showLogLine(line); });
    runner_ = std::make_unique<ScriptRunner>(
        ScriptRunner::Objects{debug_.get(), quote_.get(), tradeGate_.get()},
        ScriptRunner::Listener{[this](const ScriptRunner::Started& s) { onStarted(s); },
                               [this](const ScriptRunner::Outcome& o) {
                                   // An error that arrives after Stop belongs to a run already
                                   // ended, and must not overwrite the status line.
                                   if (running_)
                                       stopOnError(o);
                               },
                               [this](const ScriptRunner::Outcome& o) {
                                   // ALGO_Stop failed.
                                   if (!o.ok) {
                                       // The run is already over here, so the error is only shown
                                       // and its line marked. stopOnError is not needed.
                                       showScriptError(o);
                                       goToErrorLine(o.errorLine);
                                   }
                               }});
    // Set only now because the test needs the runner. The null check matters at the end too:
    // runner_.reset() empties the pointer before it destroys the runner, so the gate then counts
    // as closed.
    tradeGate_->setOpen([this] { return runner_ && runner_->gateOpen(); });
    // The stopped text depends on stalled(), so it is written again when that changes. A red error
    // text stays, as it tells the user more than the stopped state does.
    connect(runner_.get(), &ScriptRunner::stalledChanged, this, [this] {
        if (!running_ && statusColour_ != kErrorColour)
            updateStatus();
    });

    plainEdit_ = new QPlainTextEdit(this);
    plainEdit_->setObjectName(QStringLiteral("1111"));
    plainEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Text set by the program raises this signal as well, which is why putText and clearText reset
    // the flag after they change the text, not before.
    connect(plainEdit_, &QPlainTextEdit::textChanged, this, [this] { plainModified_ = true; });
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("1112"));
    buildBars();

    // Stays 0 when the key cannot be opened, which selects the Scintilla editor.
    std::int32_t plain = 0;
    KtRegistry settings;
    if (settings.Open(ScriptTradeGate::kSettingsKey))
        settings.ReadInt(u"PlainEditor", plain);
    // With the value 1 the Scintilla editor is not even created. The plain edit exists in both
    // cases and is merely hidden here.
    if (plain != 1 && editor_.Create(this)) {
        plainEdit_->hide();
        editor_.window()->installEventFilter(this);
    } else {
        // From here on scintillaMode() is false, and the methods that touch the text take their
        // plain branch.
        editorChoice_ = 0;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(toolBar_);
    layout->addWidget(scintillaMode() ? static_cast<QWidget*>(editor_.window()) : plainEdit_, 1);
    layout->addWidget(status_);
    resize(720, 520);

    app_.addHWnd(wnd_.handle());
    app_.watchAllQuotes(wnd_.handle());   // a script hears every quote
    // These three come last: they need the editor choice made above, and updateStatus asks the
    // runner whether it is stalled.
    setupEditor(language_);
    onNew();
    updateStatus();
}

Dlg_RunScript::~Dlg_RunScript()
{
    if (QsciScintillaBase* editor = editor_.window())
        editor->removeEventFilter(this);   // the editor goes after this window's own parts
    // Both the window's registration and the runner go while the members they use still exist.
    app_.delHWnd(wnd_.handle());
    runner_.reset();   // before the objects its script reaches
}

void Dlg_RunScript::buildBars()
{
    const std::uint16_t language = platform::userUiLanguage();
    menuBar_ = new QMenuBar(this);
    toolBar_ = new QToolBar(this);
    toolBar_->setIconSize(QSize(20, 20));
    QStyle* style = QApplication::style();
    // ID_CLOSE appears in the file menu only, so it has neither a tooltip nor a picture.
    const struct {
        int id;
        int tip;   // text number of the tooltip, -1 for none
        QIcon icon;
    } commands[] = {
        {ID_NEW, kRsNew, style->standardIcon(QStyle::SP_FileIcon)},
        {ID_OPEN, kRsOpen, style->standardIcon(QStyle::SP_DialogOpenButton)},
        {ID_SAVE, kRsSave, style->standardIcon(QStyle::SP_DialogSaveButton)},
        {ID_SAVE_AS, kRsSaveAs, style->standardIcon(QStyle::SP_DriveFDIcon)},
        {ID_CLOSE, -1, {}},
        {ID_RUN, kRsRun, style->standardIcon(QStyle::SP_MediaPlay)},
        {ID_STOP, kRsStop, style->standardIcon(QStyle::SP_MediaStop)},
        {ID_VBSCRIPT, kRsVBScript, letterIcon(QStringLiteral("VB"), QColor(0, 128, 128))},
        {ID_JAVASCRIPT, kRsJavaScript, letterIcon(QStringLiteral("JS"), QColor(255, 128, 0))},
        {ID_FORUM, kRsForum, style->standardIcon(QStyle::SP_MessageBoxQuestion)},
    };
    for (const auto& c : commands) {
        auto* a = new QAction(c.icon, q(RunScriptMenuText(c.id, language)), this);
        a->setData(c.id);
        if (c.tip >= 0)
            a->setToolTip(QString::fromUtf16(texts_.GetText(c.tip)));
        // The id is copied into the lambda because the table is gone when this method returns. Qt
        // sends triggered for a user's choice but not for setChecked, so showRunState and onMode
        // can move the check marks without running a command.
        connect(a, &QAction::triggered, this, [this, id = c.id] { OnCommand(id); });
        actions_[c.id] = a;
    }
    // Action groups are exclusive by default: checking Run unchecks Stop, and checking one
    // language unchecks the other.
    auto* runGroup = new QActionGroup(this);
    auto* modeGroup = new QActionGroup(this);
    for (int id : {ID_RUN, ID_STOP})
        runGroup->addAction(actions_[id])->setCheckable(true);
    for (int id : {ID_VBSCRIPT, ID_JAVASCRIPT})
        modeGroup->addAction(actions_[id])->setCheckable(true);

    // Menus and toolbar share the same QAction objects, so enabling or checking one shows in both
    // places.
    QMenu* file = menuBar_->addMenu(q(RunScriptMenuTitle(0, language)));
    file->addActions({actions_[ID_NEW], actions_[ID_OPEN]});
    file->addSeparator();
    file->addActions({actions_[ID_SAVE], actions_[ID_SAVE_AS]});
    file->addSeparator();
    file->addAction(actions_[ID_CLOSE]);
    menuBar_->addMenu(q(RunScriptMenuTitle(1, language)))->addActions({actions_[ID_RUN], actions_[ID_STOP]});
    menuBar_->addMenu(q(RunScriptMenuTitle(2, language)))->addActions({actions_[ID_VBSCRIPT], actions_[ID_JAVASCRIPT]});
    menuBar_->addMenu(q(RunScriptMenuTitle(3, language)))->addAction(actions_[ID_FORUM]);

    toolBar_->addActions({actions_[ID_NEW], actions_[ID_OPEN], actions_[ID_SAVE], actions_[ID_SAVE_AS]});
    toolBar_->addSeparator();
    toolBar_->addActions({actions_[ID_RUN], actions_[ID_STOP]});
    toolBar_->addSeparator();
    toolBar_->addActions({actions_[ID_VBSCRIPT], actions_[ID_JAVASCRIPT]});
    toolBar_->addSeparator();
    toolBar_->addAction(actions_[ID_FORUM]);

    // Needs the actions and their groups, so it follows them. The window starts stopped and in
    // VBScript, matching the initial running_ and language_.
    showRunState(false);
    actions_[ID_VBSCRIPT]->setChecked(true);
}

QAction* Dlg_RunScript::action(int id) const
{
    // A lookup with find, since operator[] would add an empty entry for an unknown id.
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

platform::LRESULT Dlg_RunScript::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    // A bus message gets 1 even when it carries no quote event; any other message gets 0.
    if (msg != platform::WM_BUSEVENT)
        return 0;
    const auto* event = reinterpret_cast<const platform::BusEvent*>(lParam);
    if (const auto* r = event ? quonda::quoteEvent(*event) : nullptr)
        CallOnQuote(r->hRegQuote, static_cast<std::int16_t>(r->mType));
    return 1;
}

void Dlg_RunScript::setupEditor(int language)
{
    // The plain edit has no highlighting or word lists, so a language change needs nothing here.
    if (!scintillaMode())
        return;
    editor_.Setup(language == 0 ? ScriptEditor::VBScript : ScriptEditor::JavaScript);
    for (const Completion& c : ScriptCompletions(language))
        editor_.AddCompletion(c.key, c.list);
    editor_.SetSecondKeywords(ScriptSecondKeywords(language), ScriptSecondKeywordStyle(language));
}

void Dlg_RunScript::setStatus(const std::u16string& text, platform::COLORREF colour)
{
    // Remembered because the stalledChanged handler tells an error text from a state text by this
    // colour.
    statusColour_ = colour;
    status_->setText(q(text));
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(colour));
    status_->setPalette(palette);
}

void Dlg_RunScript::updateStatus()
{
    // The line is language, colon, state. With language_ 0 and a run in progress it joins
    // kRsVBScript, ":" and kRsRun; once stopped, the last part is kRsStillStopping while the
    // runner is stalled and kRsStop otherwise.
    std::u16string text = texts_.GetText(language_ == 0 ? kRsVBScript : kRsJavaScript);
    text += u":";
    text += texts_.GetText(running_ ? kRsRun : runner_->stalled() ? kRsStillStopping : kRsStop);
    setStatus(text, language_ == 0 ? kVBScriptColour : kJavaScriptColour);
}

void Dlg_RunScript::showScriptError(const ScriptRunner::Outcome& error)
{
    setStatus(error.errorText, kErrorColour);
    // Draws attention to the window when the user is working in another one.
    QApplication::alert(this);
}

void Dlg_RunScript::goToErrorLine(int line)
{
    if (line < 1)
        return;
    if (scintillaMode()) {
        editor_.MarkErrorLine(line - 1);
        return;
    }
    const QTextBlock block = plainEdit_->document()->findBlockByNumber(line - 1);
    // A line number past the end of the text gives an invalid block.
    if (!block.isValid())
        return;
    plainEdit_->setFocus();
    QTextCursor cursor(block);
    // Selects the whole line by moving to the start of the next one while the anchor stays.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    if (cursor.position() == block.position())   // the last line has no line feed
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    plainEdit_->setTextCursor(cursor);
    plainEdit_->ensureCursorVisible();
}

bool Dlg_RunScript::checkFunction(const std::u16string& name, bool stopFirst)
{
    // binary_search relies on the order onStarted gave the names. The comparison is exact, upper
    // and lower case included.
    if (std::binary_search(procedures_.begin(), procedures_.end(), name))
        return true;
    // Stopping comes before the message: running_ is then false while the box is open, so quotes
    // arriving meanwhile are dropped instead of opening a box each. onStop passes false, being in
    // the middle of stopping already.
    if (stopFirst)
        OnCommand(ID_STOP);
    QString text = QString::fromUtf16(texts_.GetText(kRsMissingFunction));
    text.replace(QStringLiteral("%s"), q(name));
    platform::messageBox(this, text.toStdU16String(), u"Function Error", platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void Dlg_RunScript::showRunState(bool running)
{
    // CallOnQuote reads the enabled state of Run, so this does more than change the look of the
    // bars.
    actions_[ID_RUN]->setEnabled(!running);
    actions_[ID_STOP]->setEnabled(running);
    actions_[running ? ID_RUN : ID_STOP]->setChecked(true);
}

void Dlg_RunScript::OnCommand(int id)
{
    // The buttons change before the handler runs. If the start fails later, stopOnError or
    // checkFunction comes back with ID_STOP and turns them again.
    if (id == ID_RUN || id == ID_STOP)
        showRunState(id == ID_RUN);
    switch (id) {
    case ID_NEW:
        // Two separate questions: whether to stop a running script, then whether to save. A cancel
        // at either leaves the text as it is.
        if (askStopRunning() && closeScript() != 2)
            onNew();
        break;
    case ID_OPEN:
        onOpen();
        break;
    case ID_SAVE:
        onSave(false);
        break;
    case ID_SAVE_AS:
        onSave(true);
        break;
    case ID_RUN:
        onRun();
        break;
    case ID_STOP:
        onStop();
        break;
    case ID_VBSCRIPT:
    case ID_JAVASCRIPT:
        onMode(id == ID_VBSCRIPT ? 0 : 1);
        break;
    case ID_FORUM:
        platform::openWebAddress(QString::fromUtf16(kForumAddress));
        break;
    case ID_CLOSE:
        reject();
        break;
    default:
        break;
    }
}

std::u16string Dlg_RunScript::scriptText() const
{
    // The Scintilla editor holds UTF-8, the rest of the window UTF-16, so text is converted on the
    // way out and back in.
    if (scintillaMode())
        return platform::toWide(editor_.GetText(), platform::CP_UTF8);
    return plainEdit_->toPlainText().toStdU16String();
}

void Dlg_RunScript::setScriptText(const std::u16string& text)
{
    // Leaves the modified state to the editor, as typing would. putText is the variant that counts
    // the new text as unmodified.
    if (scintillaMode())
        editor_.SetText(platform::toNarrow(text, platform::CP_UTF8));
    else
        plainEdit_->setPlainText(q(text));
}

std::u16string Dlg_RunScript::codePageText() const
{
    // Characters the system code page cannot hold become its default character, as in a file.
    return platform::toWide(platform::toNarrow(scriptText(), platform::CP_ACP), platform::CP_ACP);
}

void Dlg_RunScript::onRun()
{
    // The engine gets the characters a saved file would hold, so a script runs the same before and
    // after saving.
    const std::u16string code = codePageText();
    // Set before run(), because onStarted and the error callback ignore whatever arrives while it
    // is false. The old names go too, until the new script has reported its own.
    running_ = true;
    started_ = false;
    procedures_.clear();
    updateStatus();
    if (scintillaMode())
        editor_.ClearErrorMark();
    runner_->run(language_ == 0, code);
}

void Dlg_RunScript::onStarted(const ScriptRunner::Started& started)
{
    // The user pressed Stop before the answer came.
    if (!running_)
        return;
    // The code itself was not accepted, so there are no procedures to check.
    if (!started.added) {
        stopOnError(started.outcome);
        return;
    }
    procedures_ = started.procedures;
    std::sort(procedures_.begin(), procedures_.end());
    // Set before the checks, so that a stop caused by one of them can still call the script's
    // ALGO_Stop.
    started_ = true;
    // Checked before the outcome, so a script without ALGO_Init gets the message naming the
    // missing function rather than an engine error.
    if (!checkFunction(u"ALGO_Init", true))
        return;
    if (!started.outcome.ok) {
        stopOnError(started.outcome);
        return;
    }
    // Quotes that came while the script started: the first of them checks ALGO_OnQuote.
    if (runner_->quotesWaiting() && !checkFunction(u"ALGO_OnQuote", true))
        return;
    // Last, so that waiting quotes are let through only to a script that passed the checks above.
    runner_->openQuotes();
}

void Dlg_RunScript::stopOnError(const ScriptRunner::Outcome& error)
{
    showScriptError(error);
    runner_->end();
    // Cleared before the ID_STOP below, which makes onStop return at once. That keeps the red
    // error text, since onStop would otherwise write the stopped state over it.
    running_ = false;
    started_ = false;
    OnCommand(ID_STOP);   // only the toolbar and menu: the flag is clear, ALGO_Stop does not run
    goToErrorLine(error.errorLine);
}

void Dlg_RunScript::CallOnQuote(std::int64_t hSym, std::int16_t tag)
{
    // For a running script that has answered, a missing ALGO_OnQuote ends the run at the first
    // quote, with one message.
    if (!running_)
        return;
    // Before the script has answered Run, its quotes wait: it has not said its procedures yet.
    if (started_ && !checkFunction(u"ALGO_OnQuote", true))
        return;
    if (!actions_[ID_RUN]->isEnabled())
        runner_->quote(hSym, tag);
}

void Dlg_RunScript::onStop()
{
    if (!running_)
        return;
    // Cleared first, so a quote that arrives during the rest of the stop is ignored.
    running_ = false;
    updateStatus();
    // A script stopped before it answered Run has no procedures known: it is only ended.
    const bool callStop = started_ && checkFunction(u"ALGO_Stop", false);
    // Cleared only after callStop has read it. The names likewise stay until checkFunction has
    // looked for ALGO_Stop; when that is missing, the user is told and the script ends without the
    // call.
    started_ = false;
    runner_->stop(callStop);
    procedures_.clear();
}

bool Dlg_RunScript::modified()
{
    if (scintillaMode())
        return editor_.modified();
    return plainModified_;
}

bool Dlg_RunScript::askStopRunning()
{
    // Only asks. The stop itself is left to the ID_STOP command the callers reach afterwards.
    if (!running_)
        return true;
    return platform::messageBox(this, texts_.GetText(kRsStopAsk), QApplication::applicationDisplayName().toStdU16String(),
                                platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

int Dlg_RunScript::closeScript()
{
    if (scintillaMode())
        editor_.ClearErrorMark();
    // Unmodified text is closed without a question.
    if (modified()) {
        const int answer = platform::messageBox(this, texts_.GetText(kRsSaveAsk),
                                                QApplication::applicationDisplayName().toStdU16String(),
                                                platform::MB_YESNOCANCEL);
        if (answer == platform::IDCANCEL)
            return 2;
        // A save the user asked for that did not happen (cancelled name, unwritable file) keeps
        // the script, as a cancel does.
        if (answer == platform::IDYES && !onSave(false))
            return 2;
    }
    // Stops only once nothing can cancel any more: a user who agreed to stop but then cancels the
    // save keeps the script running.
    OnCommand(ID_STOP);
    clearText();
    // With no path, the next save asks for a name.
    filePath_.clear();
    return 1;
}

void Dlg_RunScript::clearText()
{
    if (scintillaMode()) {
        editor_.SetText({});
        // The save point is Scintilla's mark for unmodified text, so it has to follow the change.
        editor_.SetSavePoint();
    } else {
        plainEdit_->clear();
    }
    plainModified_ = false;
}

void Dlg_RunScript::putText(const std::u16string& wide)
{
    setScriptText(wide);
    if (scintillaMode())
        editor_.SetSavePoint();
    plainModified_ = false;
}

void Dlg_RunScript::onNew()
{
    // The template takes the same way through the code page as a saved script, so the editor shows
    // what a file could hold.
    putText(platform::toWide(platform::toNarrow(ScriptTemplate(language_), platform::CP_ACP), platform::CP_ACP));
}

void Dlg_RunScript::onOpen()
{
    if (!askStopRunning() || closeScript() == 2)
        return;
    const std::optional<std::string> path = platform::getOpenFileName(
        this, u"All Script File (*.vbs;*.js;)|*.vbs;*.js|VBScript File (*.vbs)|*.vbs|JavaScript File(*.js)|*.js|All "
              u"File(*.*)|*.*||");
    if (!path)
        return;
    filePath_ = platform::toWide(*path, platform::CP_UTF8);
    QFile file(QString::fromStdString(*path));
    if (file.open(QIODevice::ReadOnly)) {
        // A file that starts with UTF-8's byte-order mark is UTF-8; any other is in the system
        // code page.
        QByteArray bytes = file.readAll();
        const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
        if (utf8)
            bytes.remove(0, 3);
        // An empty file leaves the editor as closeScript left it, already empty and unmodified.
        if (!bytes.isEmpty())
            putText(platform::toWide(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                     utf8 ? platform::CP_UTF8 : platform::CP_ACP));
    }
    // Upper case makes ".js" and ".JS" equal, and only the part after the last dot counts:
    // "a.b.js" gives "JS". Other extensions keep the current language.
    const QString extension = QFileInfo(QString::fromStdString(*path)).suffix().toUpper();
    if (extension == QLatin1String("JS"))
        OnCommand(ID_JAVASCRIPT);
    else if (extension == QLatin1String("VBS"))
        OnCommand(ID_VBSCRIPT);
}

bool Dlg_RunScript::onSave(bool askName)
{
    // The language picks the filter and the default extension. False means nothing was saved,
    // which closeScript treats as a cancel.
    if (filePath_.empty() || askName) {
        const bool vb = language_ == 0;
        const std::optional<std::string> path =
            platform::getSaveFileName(this, vb ? u"VBScript File (*.vbs)|*.vbs||" : u"JavaScript File(*.js)|*.js||",
                                      vb ? u"vbs" : u"js", u"OVE_Script");
        if (!path || path->empty())
            return false;
        filePath_ = platform::toWide(*path, platform::CP_UTF8);
    }
    const std::string bytes = platform::toNarrow(scriptText(), platform::CP_ACP);
    // The old file stays until the new one is complete.
    QSaveFile file(QString::fromStdU16String(filePath_));
    // Each step runs only if the one before worked. After a short write commit() is not reached,
    // and QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        return false;
    // Reached only after the commit, so a failed save leaves the text marked as modified.
    plainModified_ = false;
    if (scintillaMode())
        editor_.SetSavePoint();
    return true;
}

void Dlg_RunScript::onMode(int language)
{
    if (!askStopRunning())
        return;
    // Stops a running script while language_ still names its language; when nothing runs, this
    // only resets the buttons. The text is not touched by a change of mode.
    OnCommand(ID_STOP);
    if (scintillaMode())
        editor_.ClearErrorMark();
    // Needed when onOpen switches the language, as no button was clicked then.
    actions_[language == 0 ? ID_VBSCRIPT : ID_JAVASCRIPT]->setChecked(true);
    language_ = language;
    setupEditor(language);
    updateStatus();
}

void Dlg_RunScript::reject()
{
    // Escape, the window's close button and ID_CLOSE all end here. After a cancel the window stays
    // visible, and QDialog then ignores the close event.
    if (closeScript() != 2)
        hide();
}

// The editor takes every key: Escape closes the window from it as from the rest of the window,
// unless it closes the editor's word list or call tip.
bool Dlg_RunScript::eventFilter(QObject* watched, QEvent* event)
{
    QsciScintillaBase* editor = editor_.window();
    if (watched == editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape with a modifier goes on to the editor, and so does a plain Escape while a word
        // list or call tip is open.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            !editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) &&
            !editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE)) {
            reject();
            // The key is used up, so the editor does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dlg_RunScript::showLogLine(const std::u16string& text)
{
    // Without the debug object the line is dropped.
    if (debug_)
        debug_->call(u"ShowLog", {platform::Variant(text), platform::Variant(std::int32_t{0})});
}

} // namespace tessel
