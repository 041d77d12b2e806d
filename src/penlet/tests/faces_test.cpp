// The drawing-line tool object's dispatch face as outside callers see it: every member's number,
// name, kind and arguments, compared with the list kept in faces/.
#include "penlet/linora_tool.h"
#include "penlet/drivers/linora_tool_ids.h"

#include "platform/classtable.h"
#include "platform/tests/dispatch_face.h"
#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

TEST(LinoraToolFace, ListsTheKeptMembersAndEvents)
{
    platform::testing::ensureGuiApp();
    platform::ClassTable table;
    penlet::RegisterPenletClasses(table);
    const std::unique_ptr<platform::Dispatch> object = table.create(penlet::linoratool::kClsid);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(platform::testing::faceMatches(*object, "faces/LinoraTool.txt"));
}

// An outside caller reaches the tool's members by number and by name alone.
TEST(LinoraToolFace, DrivesMembersByNumberAndName)
{
    platform::testing::ensureGuiApp();
    platform::ClassTable table;
    penlet::RegisterPenletClasses(table);
    const std::unique_ptr<platform::Dispatch> tool = table.create(u"Penlet.LinoraTool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->call(u"GetLineCount", {platform::Variant(std::uint32_t{2})}).toInt64(), 0);
    EXPECT_EQ(tool->call(6, {platform::Variant(std::uint32_t{3})}).toInt64(), 0);
    EXPECT_EQ(tool->idOfName(u"getlinecount"), 6);
    EXPECT_EQ(tool->call(u"GetInfo", {platform::Variant(std::uint32_t{0}), platform::Variant(std::uint32_t{2})}).toInt64(),
              0); // no such line
}
