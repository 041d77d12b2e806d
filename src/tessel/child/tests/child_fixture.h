#pragma once
// An application object over a light main window (a menu bar, the second toolbar and an MDI
// area) and the quote documents served on it, in a scratch installation of its own.

#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/layout/seg_layout.h"
#include "tessel/shell/tessel_app.h"

#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

class ChildTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes user layout n as the standard screen with these view types on its panes.
    QString writeLayout(int n, const std::map<int, int>& types = {});
    // Writes the shares of user layout n as the demo has them: each band a third of the window's
    // height, each pane a third of its band's width.
    void writeEqualShares(int n);
    QString layoutPath(int n) const;
    tessel::CChildFrame* openNew();
    tessel::CChildFrame* active() const { return docs->activeChild(); }
    void command(int id) { docs->OnCommand(id); }
    static void settle();
    // Saves a picture of the widget into the scratch folder.
    static void screenshot(QWidget* w, const QString& name);

    std::filesystem::path root_;
    std::unique_ptr<tessel::TesselApp> app;
    QPointer<QMainWindow> window;
    QMdiArea* mdi = nullptr;
    tessel::QuoteDocuments* docs = nullptr;
    platform::MessageBoxRecorder boxes{platform::IDYES};
    // The trading control as the panes see it; tests set it before opening a window.
    std::function<tessel::ViewContext()> trading;
    // The watch-list group the main window shows.
    std::int32_t userComIndex = -1;
};
