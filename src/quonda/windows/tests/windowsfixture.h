#pragma once
// The set-up of the window tests: a QApplication, the real control logged in to the demo
// server's generated market, and helpers to type keys and save screenshots.

#include "../../tests/quondafixture.h"

#include "simprocess.h"

#include <QString>
#include <QWidget>

namespace quondatest {

class WindowsTest : public ControlTest {
protected:
    static constexpr int kStocks = 300;

    void SetUp() override;
    // Starts the demo server and logs in; the symbol table is complete on return.
    void loginToMarket();
    // Runs the event loop, the control's clock following the wall, until cond holds; false
    // after the patience deadline.
    bool waitLong(const std::function<bool()>& cond);
    // A press and a release typed into the window of w, as the desktop delivers them.
    static void type(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier);
    static void press(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier);
    static void release(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Saves the window's picture into the test scratch folder; returns the picture.
    static QImage screenshot(QWidget* w, const char* name);

    quotesim::SimProcess sim;
};

} // namespace quondatest
