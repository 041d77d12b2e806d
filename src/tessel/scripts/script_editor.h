#pragma once
// ScriptEditor: the script window's editing window, a Scintilla editor (QScintilla) driven by
// Scintilla messages: colouring of VBScript or JavaScript, line numbers, folding, the error-line
// marker and member completion after a dot. Texts handed in and out are UTF-8, the editor's code
// page. Without a window (not created, or the plain editor chosen) every operation does nothing
// and yields 0.

#include <Qsci/qsciscintillabase.h>

#include <QPointer>

#include <cstdint>
#include <map>
#include <string>

class QWidget;

namespace tessel {

class ScriptEditor {
public:
    enum Language { VBScript = 0, JavaScript = 1 };
    static constexpr int kErrorMarker = 1;
    static constexpr unsigned kCaretLine = 0xEEFFEE;      // light green (0x00BBGGRR)
    static constexpr unsigned kErrorCaretLine = 0xAAAAFF; // light red

    ScriptEditor() = default;
    ~ScriptEditor();
    ScriptEditor(const ScriptEditor&) = delete;
    ScriptEditor& operator=(const ScriptEditor&) = delete;

    // Makes the editing window in the parent; nothing when one exists. Whether it exists.
    bool Create(QWidget* parent);
    QsciScintillaBase* window() const { return window_.data(); }

    long Send(unsigned msg, unsigned long wParam = 0, long lParam = 0) const;
    long Send(unsigned msg, unsigned long wParam, const char* lParam) const;

    std::string GetText() const;
    void SetText(const std::string& utf8);
    // A save point: the editor counts as unmodified from here.
    void SetSavePoint();
    bool modified() const { return modified_; }

    // The colouring, margins, markers and folding of a language; empties the completion table.
    void Setup(Language language);
    void AddCompletion(const std::string& key, const std::string& list);
    void SetSecondKeywords(const std::string& list, int style);

    void MarkErrorLine(int line);
    void ClearErrorMark();
    int errorLine() const { return errorLine_; }
    // The list the last completion opened ("" when none did).
    const std::string& lastCompletion() const { return lastCompletion_; }

    // Notifications of the editing window.
    void OnCharAdded(int ch);
    void OnMarginClick(int position);

private:
    QPointer<QsciScintillaBase> window_;
    bool modified_ = false;
    int errorLine_ = -1;
    std::map<std::string, std::string> completions_;
    std::string secondKeywords_;
    std::string lastCompletion_;
};

} // namespace tessel
