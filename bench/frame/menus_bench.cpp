// The main window's start-up as far as its menus and toolbars go: a window with the five
// toolbars shown and painted once, without and with every menu of the menu table (the bar's eight
// menus, the popups the buttons drop, the tray menu and the window's keys) and the drop-down
// buttons of the edition toolbar. The difference is what the menus add to the time to the first
// shown window.
#include "../gui_bench_main.h"

#include "basic/controls/view_menu.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/menu_table.h"
#include "tessel/frame/tool_bar_config.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

void buildMenus(QMainWindow& window, tessel::ToolBarConfig& tools)
{
    using tessel::MenuPlace;
    KtLangText menuTexts, funcTexts, msgTexts;
    tessel::loadFrameMenuTexts(menuTexts);
    tessel::loadFrameFuncTexts(funcTexts);
    tessel::loadFrameMsgTexts(msgTexts);
    tessel::MenuBuild build;
    build.menus.resize(std::size_t(MenuPlace::kCount));
    auto* popups = new QMenu(&window);
    for (int p = 1; p < int(MenuPlace::Keys); ++p)
        build.menus[std::size_t(p)] = p == int(MenuPlace::Window) ? new basic::ViewMenu(window.menuBar())
                                      : new QMenu(p <= int(MenuPlace::Page) ? static_cast<QWidget*>(window.menuBar()) : popups);
    build.bar = window.menuBar();
    build.window = &window;
    build.caption = [&](const tessel::MenuRow& row) {
        switch (row.from) {
        case tessel::TextFrom::Menu: return QString::fromUtf16(menuTexts.GetText(row.text));
        case tessel::TextFrom::Func: return QString::fromUtf16(funcTexts.GetText(row.text));
        case tessel::TextFrom::Msg: return QString::fromUtf16(msgTexts.GetText(row.text));
        case tessel::TextFrom::Tool: return tools.text(row.text);
        default: return QString();
        }
    };
    build.shown = [](tessel::Editions) { return true; };
    build.command = [](int) {};
    benchmark::DoNotOptimize(tessel::buildMenusFromTable(build, tessel::menuRows()));
    for (MenuPlace place : {MenuPlace::System, MenuPlace::PortRadar, MenuPlace::Page}) {
        auto* button = new QToolButton;
        button->setMenu(build.menus[std::size_t(place)]);
        button->setText(build.menus[std::size_t(place)]->title());
        tools.toolBar(tessel::ToolBarConfig::Edition)->addWidget(button);
    }
}

void firstWindow(benchmark::State& state, bool menus)
{
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        tessel::ToolBarConfig tools;
        tools.Create(window.get());
        if (menus)
            buildMenus(*window, tools);
        window->resize(1280, 800);
        window->show();
        benchmark::DoNotOptimize(window->grab());
    }
}

void BM_FirstWindowToolBars(benchmark::State& state) { firstWindow(state, false); }
BENCHMARK(BM_FirstWindowToolBars)->Unit(benchmark::kMillisecond);

void BM_FirstWindowToolBarsAndMenus(benchmark::State& state) { firstWindow(state, true); }
BENCHMARK(BM_FirstWindowToolBarsAndMenus)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
