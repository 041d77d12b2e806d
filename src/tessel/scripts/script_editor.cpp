/*
 * Everything here works on one Scintilla child window, held by a guarded pointer that goes null if
 * its Qt parent destroys it first. Create makes the window and routes its signals back to this
 * object. Setup then picks the lexer and rebuilds styles, margins and markers, so completions and
 * second keywords are added after it, for each change of language. Typing a dot looks up the word
 * before it in the completion table, and clicking a margin toggles a fold.
 */
#include "tessel/scripts/script_editor.h"

#include "tessel/scripts/script_texts.h"

#include <Qsci/qsciscintillabase.h>

#include <QPixmap>

#include <algorithm>
#include <cctype>
#include <vector>

namespace tessel {

namespace {

using S = QsciScintillaBase;

// The fold markers' boxes: a grey border round a black block with a grey bar across (minus) and
// down (plus) its middle.
const char* const kMinusBox[] = {"9 9 2 1", ". c Black", "  c #888888",
                                 "         ", " ....... ", " ....... ", " ....... ", " .     . ",
                                 " ....... ", " ....... ", " ....... ", "         "};
const char* const kPlusBox[] = {"9 9 2 1", ". c Black", "  c #888888",
                                "         ", " ....... ", " ... ... ", " ... ... ", " .     . ",
                                " ... ... ", " ... ... ", " ....... ", "         "};

} // namespace

// Deleting the editor also ends its signal connections, whose lambdas hold this object's address.
// If the parent has already destroyed the editor, the pointer is null and the delete does nothing.
ScriptEditor::~ScriptEditor()
{
    delete window_.data();
}

bool ScriptEditor::Create(QWidget* parent)
{
    if (window_)
        return true;
    auto* editor = new QsciScintillaBase(parent);
    editor->setObjectName(QStringLiteral("Scintilla"));
    window_ = editor;
    QObject::connect(editor, &S::SCN_CHARADDED, editor, [this](int ch) { OnCharAdded(ch); });
    // Only SetSavePoint clears this flag: undoing back to the saved text leaves it set.
    QObject::connect(editor, &S::SCN_SAVEPOINTLEFT, editor, [this] { modified_ = true; });
    QObject::connect(editor, &S::SCN_MARGINCLICK, editor, [this](int position, int, int) { OnMarginClick(position); });
    return true;
}

long ScriptEditor::Send(unsigned msg, unsigned long wParam, long lParam) const
{
    return window_ ? window_->SendScintilla(msg, wParam, lParam) : 0;
}

// The overload for text arguments. Callers of the numeric one write a zero third argument as 0L,
// because a plain 0 would fit both overloads equally and not compile.
long ScriptEditor::Send(unsigned msg, unsigned long wParam, const char* lParam) const
{
    return window_ ? window_->SendScintilla(msg, static_cast<uintptr_t>(wParam), lParam) : 0;
}

std::string ScriptEditor::GetText() const
{
    const long length = Send(S::SCI_GETTEXT, 0, 0L);   // with the terminator
    if (length <= 0)
        return {};
    // The extra zeroed byte guarantees an end for the string built below, which stops at the first
    // zero byte. The window needs no check here, since a null one gave length 0 above.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    window_->SendScintilla(S::SCI_GETTEXT, static_cast<unsigned long>(length), static_cast<void*>(buffer.data()));
    return std::string(buffer.data());
}

// Replacing the text counts as an edit, so a caller that loads a script calls SetSavePoint
// afterwards.
void ScriptEditor::SetText(const std::string& utf8)
{
    Send(S::SCI_SETTEXT, 0, utf8.c_str());
}

void ScriptEditor::SetSavePoint()
{
    // Scintilla must be told too: it reports leaving a save point only once, so clearing the flag
    // alone would miss the next edit.
    Send(S::SCI_SETSAVEPOINT);
    modified_ = false;
}

void ScriptEditor::Setup(Language language)
{
    if (!window_)
        return;
    const bool vb = language == VBScript;
    Send(S::SCI_SETLEXER, vb ? S::SCLEX_VBSCRIPT : S::SCLEX_CPP);

    // The common part.
    Send(S::SCI_STYLESETFONT, S::STYLE_DEFAULT, "arial");
    Send(S::SCI_STYLESETSIZE, S::STYLE_DEFAULT, 10);
    // Copies the default style over all the others, so the font and size must be set before it and
    // every colour or bold after it.
    Send(S::SCI_STYLECLEARALL);
    Send(S::SCI_SETCARETLINEVISIBLE, 1);
    Send(S::SCI_SETCARETLINEBACK, kCaretLine);
    Send(S::SCI_SETMARGINTYPEN, 1, S::SC_MARGIN_NUMBER);
    Send(S::SCI_MARKERDEFINE, kErrorMarker, S::SC_MARK_SHORTARROW);
    Send(S::SCI_SETMARGINWIDTHN, 1, 40);
    // A click on a line number toggles that line's fold, as one in the fold margin does.
    Send(S::SCI_SETMARGINSENSITIVEN, 1, 1);
    Send(S::SCI_MARKERSETFORE, kErrorMarker, 0x0000FF);
    Send(S::SCI_MARKERSETBACK, kErrorMarker, 0x0000FF);
    // The property's name travels as a pointer in the first argument. Without this property the
    // lexer works out no fold levels and the fold margin stays empty.
    Send(S::SCI_SETPROPERTY, reinterpret_cast<uintptr_t>("fold"), "1");
    Send(S::SCI_SETMARGINTYPEN, 2, S::SC_MARGIN_SYMBOL);
    // Restricts this margin to the folding markers, which keeps the error arrow out of it.
    Send(S::SCI_SETMARGINMASKN, 2, static_cast<long>(S::SC_MASK_FOLDERS));
    Send(S::SCI_SETMARGINWIDTHN, 2, 13);
    Send(S::SCI_SETMARGINSENSITIVEN, 2, 1);
    const struct {
        int marker, shape;
    } folders[] = {{S::SC_MARKNUM_FOLDER, S::SC_MARK_CIRCLEPLUS},
                   {S::SC_MARKNUM_FOLDEROPEN, S::SC_MARK_CIRCLEMINUS},
                   {S::SC_MARKNUM_FOLDEREND, S::SC_MARK_CIRCLEPLUSCONNECTED},
                   {S::SC_MARKNUM_FOLDEROPENMID, S::SC_MARK_CIRCLEMINUSCONNECTED},
                   {S::SC_MARKNUM_FOLDERMIDTAIL, S::SC_MARK_TCORNERCURVE},
                   {S::SC_MARKNUM_FOLDERSUB, S::SC_MARK_VLINE},
                   {S::SC_MARKNUM_FOLDERTAIL, S::SC_MARK_LCORNERCURVE}};
    for (const auto& f : folders)
        Send(S::SCI_MARKERDEFINE, static_cast<unsigned long>(f.marker), f.shape);
    // QScintilla takes marker pictures as pixmaps.
    const QPixmap plus(kPlusBox), minus(kMinusBox);
    // The pictures replace four of the seven shapes defined above; the three connecting-line
    // markers keep theirs and are coloured below.
    window_->SendScintilla(S::SCI_MARKERDEFINEPIXMAP, S::SC_MARKNUM_FOLDER, plus);
    window_->SendScintilla(S::SCI_MARKERDEFINEPIXMAP, S::SC_MARKNUM_FOLDEREND, plus);
    window_->SendScintilla(S::SCI_MARKERDEFINEPIXMAP, S::SC_MARKNUM_FOLDEROPEN, minus);
    window_->SendScintilla(S::SCI_MARKERDEFINEPIXMAP, S::SC_MARKNUM_FOLDEROPENMID, minus);
    for (int m : {S::SC_MARKNUM_FOLDERSUB, S::SC_MARKNUM_FOLDERMIDTAIL, S::SC_MARKNUM_FOLDERTAIL})
        Send(S::SCI_MARKERSETBACK, static_cast<unsigned long>(m), 0xA0A0A0);
    Send(S::SCI_SETFOLDFLAGS, 20);
    Send(S::SCI_SETTABWIDTH, 4);
    Send(S::SCI_SETCODEPAGE, S::SC_CP_UTF8);
    completions_.clear();

    // The language's keywords and colours.
    Send(S::SCI_SETKEYWORDS, 0, ScriptKeywords(vb ? 0 : 1));
    // Style numbers belong to the lexer, so each language has its own: style 4 is dark red
    // (0x1515A3, blue byte first) in VBScript but magenta in JavaScript.
    const int keyword = vb ? 3 : 5;
    Send(S::SCI_STYLESETBOLD, static_cast<unsigned long>(keyword), 1);
    Send(S::SCI_STYLESETFORE, static_cast<unsigned long>(keyword), 0xFF0000);
    const struct {
        int style;
        long colour;
    } colours[] = {{4, 0x1515A3}, {1, 0x008000}, {2, 0xFF00FF}};
    const struct {
        int style;
        long colour;
    } jsColours[] = {{6, 0x1515A3}, {7, 0x1515A3}, {9, 0x808080}, {1, 0x008000}, {2, 0x008000}, {3, 0x008000}, {4, 0xFF00FF}};
    if (vb)
        for (const auto& c : colours)
            Send(S::SCI_STYLESETFORE, static_cast<unsigned long>(c.style), c.colour);
    else
        for (const auto& c : jsColours)
            Send(S::SCI_STYLESETFORE, static_cast<unsigned long>(c.style), c.colour);
}

// The key includes the dot, and is in capitals for VBScript, as OnCharAdded looks it up. Adding a
// key again replaces its list.
void ScriptEditor::AddCompletion(const std::string& key, const std::string& list)
{
    completions_[key] = list;
}

// Call after Setup, which resets all styles and would wipe this one's colour.
void ScriptEditor::SetSecondKeywords(const std::string& list, int style)
{
    secondKeywords_ = list;
    Send(S::SCI_SETKEYWORDS, 1, secondKeywords_.c_str());
    Send(S::SCI_STYLESETBOLD, static_cast<unsigned long>(style), 1);
    Send(S::SCI_STYLESETFORE, static_cast<unsigned long>(style), 0x660066);
}

void ScriptEditor::MarkErrorLine(int line)
{
    if (!window_)
        return;
    const long q = Send(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    errorLine_ = line;
    Send(S::SCI_MARKERADD, static_cast<unsigned long>(line), kErrorMarker);
    Send(S::SCI_SETSEL, static_cast<unsigned long>(q), q);
    // This colour follows the caret to whichever line it moves to; the arrow marker stays on the
    // line itself.
    Send(S::SCI_SETCARETLINEBACK, kErrorCaretLine);
    window_->setFocus();
}

void ScriptEditor::ClearErrorMark()
{
    if (!window_)
        return;
    Send(S::SCI_MARKERDELETEALL, kErrorMarker);
    errorLine_ = -1;
    Send(S::SCI_SETCARETLINEBACK, kCaretLine);
    window_->setFocus();
}

void ScriptEditor::OnCharAdded(int ch)
{
    if (ch != '.' || !window_)
        return;
    const long p = Send(S::SCI_GETCURRENTPOS);
    // The caret is already past the dot, so the search starts one position back. For "Algo." at
    // the start of the text, p is 5, the search runs from 4 and s is 0, giving the key "Algo.", or
    // "ALGO." in VBScript.
    const long s = Send(S::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(std::max(0L, p - 1)), 0L);
    // The word and its dot; a longer word than the buffer holds cannot be a key of the table.
    constexpr long kBuffer = 1024;
    // At most 1023 bytes pass, which leaves room for the terminating zero.
    if (p - s >= kBuffer || p <= s)
        return;
    char text[kBuffer] = {};
    window_->SendScintilla(S::SCI_GETTEXTRANGE, s, p, text);
    std::string key(text);
    if (Send(S::SCI_GETLEXER) == S::SCLEX_VBSCRIPT)
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const auto found = completions_.find(key);
    if (found == completions_.end())
        return;
    lastCompletion_ = found->second;
    // The 0 says that none of the member's name has been typed yet.
    Send(S::SCI_AUTOCSHOW, 0, found->second.c_str());
}

// Both sensitive margins arrive here. On a line that heads no fold, Scintilla toggles the fold
// enclosing it.
void ScriptEditor::OnMarginClick(int position)
{
    Send(S::SCI_TOGGLEFOLD, static_cast<unsigned long>(Send(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))));
}

} // namespace tessel
