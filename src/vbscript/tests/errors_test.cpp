/*
 * Checks that an error number leads to its description, and that a raised error carries number,
 * description and source.
 */
#include "vbscript/errors.h"

#include <gtest/gtest.h>

namespace vbs {
namespace {

TEST(VbsErrors, DescriptionsAndSources)
{
    struct Case {
        int32_t number;
        std::u16string_view description;
    };
    // The last number has no text of its own and must get the general one.
    const Case cases[] = {
        {5, u"Invalid procedure call or argument"},
        {9, u"Subscript out of range"},
        {11, u"Division by zero"},
        {13, u"Type mismatch"},
        {424, u"Object required"},
        {438, u"Object doesn't support this property or method"},
        {1002, u"Syntax error"},
        {1053, u"Class initialize or terminate do not have arguments"},
        {12345, u"Unknown runtime error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorDescription(c.number), c.description) << c.number;

    try {
        raise(13);
        // Reached only if raise returns; without it the test would then pass unnoticed.
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.number, 13);
        EXPECT_EQ(e.description, u"Type mismatch");
        EXPECT_EQ(e.source, kRuntimeErrorSource);
    }
    // A syntax error must name the syntax source, unlike 13 above.
    try {
        raise(1025, u"");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.description, u"Expected end of statement");
        EXPECT_EQ(e.source, kSyntaxErrorSource);
    }
}

} // namespace
} // namespace vbs
