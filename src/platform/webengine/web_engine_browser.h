#pragma once
// The browser control over Qt WebEngine (a Chromium page engine in its own helper process).
// A separate library, so that only the programs that show real pages link the engine: the
// main program installs it at start; window tests use a recording browser instead.

#include "platform/web_browser.h"

namespace platform {

// Must run before the QApplication is made: the engine shares GL contexts with the widgets,
// and its views compose in software unless QT_QUICK_BACKEND or QSG_RHI_BACKEND names a backend.
void prepareWebEngine();
// Makes createWebBrowser() build WebEngine browsers. As root the engine runs only without its
// sandbox. Unless QTWEBENGINE_DISABLE_SANDBOX says that was chosen, the engine then loads
// nothing from other machines (see isLocalPage): the program's own loopback pages (the demo's
// news) show, while no outside page is ever rendered unsandboxed. The log says which applies.
void useWebEngine();

// A request the engine may serve when it runs without its sandbox unasked: local files and
// inline data, and web addresses whose host is a loopback address or "localhost".
bool isLocalPage(const QUrl& url);

std::unique_ptr<WebBrowser> createWebEngineBrowser(QWidget* parent);

} // namespace platform
