#pragma once
// Dlg_NewWeb: the two-pane news window. The left browser shows a menu or list page of the news
// service; its links written as "orvale.appcmd:" command addresses with run=WebNews open their
// article (the percent-decoded link value) in the right browser. A status line and a progress
// bar share the bottom strip. Closing the window only hides it; the frame keeps one.
//
// The pages run scripts (PageMode::Service) and steer the window, so the window trusts them
// only as far as the news service goes: a command counts only from the top frame of a page of
// the configured news host, its navigation is always cancelled (a command address never leaves
// the program), and run=WebNews opens only http(s) pages of that host; any other link (file:,
// javascript:, data:, another host) is refused and logged.

#include "basic/controls/explorer.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace tessel {

class TesselApp;

class Dlg_NewWeb : public QWidget {
public:
    enum : int { IDD = 147, IDC_LEFT = 1063, IDC_RIGHT = 1106, IDC_STATUS = 1107, IDC_PROGRESS = 1108 };
    static constexpr int kMinWidth = 1024, kMinHeight = 600;
    static constexpr int kLeftWidth = 350, kStripHeight = 24, kProgressWidth = 100;

    // `app` may be null (no placement is kept then); `newsHost` gives the configured news host
    // when asked (see ConfiguredNewsHost).
    Dlg_NewWeb(TesselApp* app, std::function<QString()> newsHost, QWidget* owner = nullptr);
    ~Dlg_NewWeb() override;

    // Navigates the left browser and sets the caption; false without a browser.
    bool Navigate(const QString& address, const QString& caption);

    // The left browser is about to go to `url`: a command address is carried out (or refused)
    // and cancelled. True when the navigation is to be cancelled.
    bool OnBeforeNavigate2(const QString& url, bool topFrame);
    void OnStatusTextChange(const QString& text);
    void OnTitleChange(const QString& title);
    void OnProgressChange(int progress, int maximum);

    basic::CExplorer1* leftBrowser() const { return left_; }
    basic::CExplorer1* rightBrowser() const { return right_; }
    QLabel* statusLine() const { return status_; }
    QProgressBar* progressBar() const { return progress_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    basic::CExplorer1* makeBrowser(int id);
    void layOut();

    TesselApp* app_;
    std::function<QString()> newsHost_;
    basic::CExplorer1* left_ = nullptr;
    basic::CExplorer1* right_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace tessel
