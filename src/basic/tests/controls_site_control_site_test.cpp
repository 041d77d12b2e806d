// The browser site's command target: what it answers for each command group and command, and
// that a browser hosted in a site keeps a page's script error to itself.
#include "basic/controls/explorer.h"
#include "basic/controls/site_control_site.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/recording_browser.h"

#include <gtest/gtest.h>

using basic::CSiteControlSite;
using platform::Guid;
using platform::Variant;

// The group is judged before the command: a null or foreign group gives UNKNOWNGROUP even with the
// right command id, while the right group with another id gives NOTSUPPORTED.
TEST(SiteControlSite, ExecAnswersOnlyTheScriptErrorCommandOfTheDocumentHostGroup)
{
    CSiteControlSite::XCmdTargetObj target;
    const Guid other{0xF38BC242u, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x37}};
    const struct {
        const Guid* group;
        std::uint32_t id;
        platform::HRESULT result;
        bool outIsTrue;
    } cases[] = {
        {&platform::CGID_DocHostCommandHandler, platform::OLECMDID_SHOWSCRIPTERROR, platform::S_OK, true},
        {&platform::CGID_DocHostCommandHandler, 39, platform::OLECMDERR_E_NOTSUPPORTED, false},
        {&platform::CGID_DocHostCommandHandler, 41, platform::OLECMDERR_E_NOTSUPPORTED, false},
        {&platform::CGID_DocHostCommandHandler, 0, platform::OLECMDERR_E_NOTSUPPORTED, false},
        {nullptr, platform::OLECMDID_SHOWSCRIPTERROR, platform::OLECMDERR_E_UNKNOWNGROUP, false},
        {&other, platform::OLECMDID_SHOWSCRIPTERROR, platform::OLECMDERR_E_UNKNOWNGROUP, false},
    };
    for (const auto& c : cases) {
        const Variant in(std::u16string(u"ReferenceError: x is not defined"));
        // Made anew for each case, so a true written by the first one cannot carry over.
        Variant out;
        EXPECT_EQ(target.Exec(c.group, c.id, 0, &in, &out), c.result) << c.id;
        // The type is tested first, so an output left untouched counts as false.
        EXPECT_EQ(out.type() == platform::VT_BOOL && out.toBool(), c.outIsTrue) << c.id;
    }
    // No output to fill: still answered.
    EXPECT_EQ(target.Exec(&platform::CGID_DocHostCommandHandler, platform::OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr),
              platform::S_OK);

    // The flags are preset to non-zero values, so that a write to the second entry would show.
    // QueryStatus() answers S_OK even for a null group.
    platform::OleCmd commands[2] = {{platform::OLECMDID_SHOWSCRIPTERROR, 7}, {63, 9}};
    EXPECT_EQ(target.QueryStatus(&platform::CGID_DocHostCommandHandler, 2, commands, nullptr), platform::S_OK);
    EXPECT_EQ(commands[1].cmdf, 9u) << "nothing is filled in";
    EXPECT_EQ(target.QueryStatus(nullptr, 0, nullptr, nullptr), platform::S_OK);
}

TEST(SiteControlSite, AHostedBrowserTakesAScriptErrorOverAndAnUnhostedOneDoesNot)
{
    platform::testing::ensureGuiApp();
    // Declared ahead of the two controls, so it is in place before their browsers are requested
    // and is destroyed after them.
    platform::testing::RecordingBrowserEngine engine;
    basic::CExplorer1 hosted, plain;
    // The site has the control as its parent, so the test does not delete it.
    CSiteControlSite* site = CSiteControlSite::Host(hosted);
    EXPECT_EQ(site->parent(), &hosted);
    ASSERT_NE(hosted.browser(), nullptr);
    // Saved now, because engine.last refers to the other browser once plain.browser() has been
    // called.
    auto* browser = engine.last;
    EXPECT_TRUE(browser->playScriptError(QStringLiteral("TypeError: null")));
    ASSERT_NE(plain.browser(), nullptr);
    EXPECT_FALSE(engine.last->playScriptError(QStringLiteral("TypeError: null")));
}
