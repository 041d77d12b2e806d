// The error reporter's dispatch face as outside callers see it: every member's number, name,
// kind and arguments, compared with the list kept in faces/.
#include "faultry/error_manage_object.h"

#include "platform/classtable.h"
#include "platform/tests/dispatch_face.h"

#include <gtest/gtest.h>

TEST(ErrorManageFace, ListsTheKeptMembersAndEvents)
{
    platform::ClassTable table;
    faultry::registerFaultryClasses(table);
    const std::unique_ptr<platform::Dispatch> object = table.create(u"Faultry.ErrorManage");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(platform::testing::faceMatches(*object, "faces/ErrorManage.txt"));
}

// An outside caller reaches the reporter's members by number and by name alone.
TEST(ErrorManageFace, DrivesMembersByNumberAndName)
{
    platform::ClassTable table;
    faultry::registerFaultryClasses(table);
    const std::unique_ptr<platform::Dispatch> object = table.create(u"{446deda2-d4a2-438c-bceb-8d96474a67b9}");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->put(object->idOfName(u"Detailed"), platform::Variant(true)), platform::S_OK);
    EXPECT_EQ(object->get(1).toInt64(), platform::VARIANT_TRUE);
    object->call(u"AddIgnoreErrNumber", {platform::Variant(std::uint32_t{7})});
    std::int32_t count = -1;
    object->call(4, {platform::Variant::byRef(&count)});
    EXPECT_EQ(count, 1);
}
