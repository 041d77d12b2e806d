#pragma once
// Dlg_RunScript: the trading-script window ("OVE-ALGO/TRADE"). The user writes, opens and saves
// a VBScript or JavaScript trading script and runs it: the script gets the objects OVQuote (quotes from the
// data centre), OVTrade (orders through the trading control, at most the set number a minute)
// and OVDebug (its log window); Run calls its ALGO_Init, every quote on the message bus calls
// ALGO_OnQuote(hSym, Tag), Stop calls ALGO_Stop. A script runs only when the user presses Run.
// The script runs on a thread of its own (script_runner.h): the window hands it the run, the
// quotes and Stop, and shows what comes back; it never waits for the script. A stopped script
// whose call does not return leaves the window free, and the status line says it is still
// stopping until its thread ends.
//
// The window starts in VBScript mode with its template; opening a .vbs or .js file switches to
// that file's language. The editor is the Scintilla editor unless the plain editor is chosen (registry value
// Tessel\UserData\Script "PlainEditor" = 1) or cannot be made; then it is the plain edit 1111.
//
// The frame makes the window on first use; closing it hides it, and it lives until the frame
// goes. Scripts are written in the system code page, through a temporary file that replaces the
// old one only when it is complete.

#include "basic/langtext.h"
#include "platform/dispatch.h"
#include "platform/gdi.h"
#include "platform/msg_wnd.h"
#include "tessel/scripts/script_editor.h"
#include "tessel/scripts/script_runner.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;

namespace tessel {

class ScriptTradeGate;
class TesselApp;

class Dlg_RunScript : public QDialog {
public:
    static constexpr int kDialogId = 151;
    enum Command : int {
        ID_CLOSE = 2,
        ID_NEW = 33230,
        ID_OPEN = 33231,
        ID_SAVE = 33232,
        ID_SAVE_AS = 33233,
        ID_RUN = 33234,
        ID_STOP = 33235,
        ID_VBSCRIPT = 33236,
        ID_JAVASCRIPT = 33237,
        ID_FORUM = 33238,
    };
    static constexpr platform::COLORREF kVBScriptColour = platform::rgb(0, 128, 128);   // 0x808000
    static constexpr platform::COLORREF kJavaScriptColour = platform::rgb(255, 128, 0); // 0x0080FF
    static constexpr platform::COLORREF kErrorColour = platform::rgb(255, 0, 0);        // 0x0000FF
    static constexpr const char16_t* kForumAddress = u"https://www.tessel-terminal.example/forum/upload.php?gid=47";

    Dlg_RunScript(TesselApp& app, QWidget* parent);
    ~Dlg_RunScript() override;

    // Runs a command of the menu or the toolbar.
    void OnCommand(int id);
    // A quote update of the message bus: the script's ALGO_OnQuote while it runs.
    void CallOnQuote(std::int64_t hSym, std::int16_t tag);

    // State for the frame and for tests.
    bool running() const { return running_; }
    int language() const { return language_; }
    bool scintillaMode() const { return editorChoice_ == 1; }
    ScriptEditor& editor() { return editor_; }
    QPlainTextEdit* plainEdit() const { return plainEdit_; }
    QLabel* statusLine() const { return status_; }
    platform::COLORREF statusColour() const { return statusColour_; }
    const std::u16string& filePath() const { return filePath_; }
    bool modified();
    ScriptRunner& runner() { return *runner_; }
    const std::vector<std::u16string>& procedureNames() const { return procedures_; }
    QAction* action(int id) const;
    QToolBar* toolBar() const { return toolBar_; }
    QMenuBar* menuBar() const { return menuBar_; }
    KtLangText& texts() { return texts_; }
    // The script's text as the editor holds it, and a new text put in as a user types it.
    std::u16string scriptText() const;
    void setScriptText(const std::u16string& text);

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBars();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void setupEditor(int language);
    void setStatus(const std::u16string& text, platform::COLORREF colour);
    void updateStatus();
    void showScriptError(const ScriptRunner::Outcome& error);
    // A script error ends the run: shown, the script's thread ended, the error line marked.
    void stopOnError(const ScriptRunner::Outcome& error);
    void goToErrorLine(int line);
    // The script's answer to Run: its procedures, and how its code and ALGO_Init went.
    void onStarted(const ScriptRunner::Started& started);
    bool checkFunction(const std::u16string& name, bool stopFirst);
    void showRunState(bool running);
    void onRun();
    void onStop();
    // 2 when the user cancelled (or a save he asked for did not happen).
    int closeScript();
    bool askStopRunning();
    void onNew();
    void onOpen();
    bool onSave(bool askName);
    void onMode(int language);
    void putText(const std::u16string& wide);
    void clearText();
    // The script's text on its way into the engine: through the system code page.
    std::u16string codePageText() const;
    void showLogLine(const std::u16string& text);

    TesselApp& app_;
    platform::MsgWnd wnd_;
    KtLangText texts_;
    std::uint8_t editorChoice_ = 1;
    int language_ = 0;
    bool running_ = false;
    bool started_ = false;   // the script answered Run: its procedures are known
    bool plainModified_ = false;
    std::u16string filePath_;
    platform::COLORREF statusColour_ = kVBScriptColour;
    ScriptEditor editor_;
    std::unique_ptr<platform::Dispatch> debug_, quote_, trade_;
    std::unique_ptr<ScriptTradeGate> tradeGate_;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<std::u16string> procedures_;
    std::map<int, QAction*> actions_;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QPlainTextEdit* plainEdit_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tessel
