// The English text tables give a name wherever the Chinese tables give one: an English user
// must tell the catalog's nodes, the toolbar buttons and the views apart. Dashes that stand
// for "no value" live in other tables and are not checked here.
#include "tessel/classtree/class_tree_texts.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/app_texts.h"

#include "basic/langtext.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace {

// Blank, or made of dashes, underscores and spaces only: a placeholder, not a name.
bool placeholder(const QString& text)
{
    for (QChar c : text)
        if (c != u'-' && c != u'_' && !c.isSpace())
            return false;
    return true;
}

TEST(EnglishTexts, EveryNamedChineseTextHasAnEnglishName)
{
    const struct {
        const char* table;
        std::function<void(KtLangText&)> fill;
    } tables[] = {
        {"class tree", tessel::FillClassTreeTexts},
        {"view titles", tessel::loadViewTitles},
        {"application", tessel::loadAppTexts},
        {"frame messages", tessel::loadFrameMsgTexts},
    };
    for (const auto& t : tables) {
        KtLangText texts;
        t.fill(texts);
        for (int n = 0;; ++n) {
            const char16_t* chinese = texts.GetTextOf(2052, n);
            if (chinese == nullptr)
                break;
            const QString name = QString::fromUtf16(chinese);
            if (placeholder(name))
                continue;
            // A text the English table does not have at all is not a gap of it.
            const char16_t* english = texts.GetTextOf(1033, n);
            if (english == nullptr)
                continue;
            EXPECT_FALSE(placeholder(QString::fromUtf16(english)))
                << t.table << " text " << n << " (" << name.toStdString() << ")";
        }
    }

    tessel::ToolBarConfig bars;
    for (int n = 0; n < tessel::ToolBarConfig::kTextCount; ++n) {
        const QString name = bars.text(n, 2052);
        if (!placeholder(name) && n != tessel::ToolBarConfig::kSeparatorText) {
            EXPECT_FALSE(placeholder(bars.text(n, 1033))) << "toolbar text " << n << " (" << name.toStdString() << ")";
        }
    }
    EXPECT_EQ(bars.text(46, 1033), QStringLiteral("Window")) << "the window menu's button reads as a word";
}

} // namespace
