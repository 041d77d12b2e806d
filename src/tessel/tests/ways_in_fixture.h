#pragma once
// The frame as the program assembles it (quote windows, technical-analysis windows, the trading
// control with its order windows registered) against the demo quote and order servers, and the
// walk that opens windows in English and both Chinese interfaces and reads their captions through
// the shared caption check. Shared by the tests of the ways into the windows, so that every walk
// reads a window the same way and a window is added to a walk as one row.

#include "main_frame_fixture.h"

#include "basic/tests/caption_check.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "sim_server.h"
#include "tessel/child/quote_documents.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The item of `menu` whose command is `id` (null when it has none).
QAction* itemIn(QMenu* menu, int id);
// Keeps a picture of `w` in the test's scratch folder as `name`.
void shoot(QWidget* w, const QString& name);

// What one language's walk found, and where each window it read shows a caption.
struct CaptionWalk {
    explicit CaptionWalk(std::string language) : language(std::move(language)) {}
    // Reads the captions of `w` under the name of what opened it, and keeps its picture as
    // walk_<language>_<opener>.png; a window is read once per opener.
    void look(QWidget& w, const std::string& opener);
    // Reads the texts `w` draws itself (no control holds them): no Chinese in English.
    void lookAtDrawn(QWidget& w, const std::string& opener, const QStringList& drawn);
    // The same of captions `w` draws with their room: none cut either, and each has text where
    // another language's walk gives the same place some.
    void lookAtDrawn(QWidget& w, const std::string& opener, const std::vector<captioncheck::Caption>& drawn);
    // Reads a message box the walk raised, built as the program shows it: its captions, and its
    // title whole in the title bar.
    void lookAtBox(const platform::MessageBoxCall& box);
    // Reads a file dialog the walk raised, built as the program shows it: its captions and the
    // kinds of file it offers.
    void lookAtFileDialog(const platform::FileDialogCall& dialog);
    // Reads a web page `w` shows and the text of the page: in English no Chinese, in Chinese no
    // English words, but in data; in simplified Chinese no traditional characters, names too.
    void lookAtPage(QWidget& w, const std::string& opener, const QString& text);
    bool english() const { return language == "1033"; }
    // Whether a window was read under the name `opener`.
    bool opened(const std::string& opener) const;

    std::string language;
    // Texts that are data, not captions (a commodity's name in a window's title): Chinese in the
    // English interface passes there.
    std::function<bool(const QString&)> data;
    std::vector<std::string> cut, chinese, englishWords;   // englishWords: on a page in a Chinese interface
    std::vector<std::string> otherScript;                 // traditional characters on a simplified page
    std::map<std::string, std::map<std::string, bool>> places;   // window -> caption place -> has text
    std::set<std::pair<const QWidget*, std::string>> seen;
    int boxes = 0, fileDialogs = 0;
};

// True for a text that names a commodity of the demo market, in either script: a window's title
// or a page carries one as data.
bool demoCommodityName(const QString& text);

// The controls one language leaves without a caption where another language's walk gives the
// same window's same control one.
std::vector<std::string> missingCaptions(const std::map<std::string, CaptionWalk>& walks);

class WaysInTest : public MainFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setTrading(bool on);
    // A demo order server of its own (the previous one stopped; heartbeats every 2 s, no fills of
    // its own unless a test asks), the trading control pointed at it and the trading module
    // started again, as a fresh start of the program has them.
    void startOrderServer();
    // The frame as the program puts it together: its quote windows and technical-analysis
    // windows plugged in.
    bool startAssembled();
    void stopFrame();
    bool activate(QWidget* w);
    // Where a typed key goes: the focus widget, else the frame.
    QWidget* focused() const;
    ordaxis::COrdaxisCtrl* trading() const;
    // The trading login through its item, with the demo account's password.
    bool tradingLogin();
    // In the interface of the language (its LCID): a fresh start of the trading module against an
    // order server of its own, logged in to quotes and trading. False, the step that failed
    // reported, when one fails.
    bool startInLanguage(const char* language);
    // The layouts and the quote list's column files, as `make run` writes them.
    bool writeDemoFiles();

    // Runs open() and reads every window it shows under the name `opener`: a modal dialog inside
    // its own loop, a new top-level window after it; a dialog is then rejected, a window hidden.
    void openAndLook(CaptionWalk& walk, const std::string& opener, const std::function<void()>& open);
    // In English and both Chinese interfaces, each a fresh start logged in to quotes and trading
    // with the toolbars' pictures installed beside the program: runs each(walk), reads the message
    // boxes and file dialogs it raised (answered, never shown), then fails on a caption its control
    // cuts (a closed list's chosen item and a box's title too), on Chinese in the English interface
    // or English on a page in a Chinese one, and on a control one language leaves without the
    // caption another gives it, and on traditional characters on a page in the simplified one.
    void walkEveryLanguage(const std::function<void(CaptionWalk&)>& each);

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
    tessel::QuoteDocuments* docs = nullptr;
    // Features of the program a walk adds to the fixture's (the risk windows of the edition that
    // has them).
    std::vector<tessel::FeatureMaker> moreFeatures;
};
