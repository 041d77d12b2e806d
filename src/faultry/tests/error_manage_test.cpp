/*
 * Checks the error reporter at three levels: the plain ErrorManage object, the same functions
 * reached through a dispatch object by member number, and the folders and settings read from an
 * installation. The dispatch test creates its object from a ClassTable, by name and by class id,
 * and passes results back through by-reference Variants. The installation test builds a small
 * program folder and points environment variables at it before it asks for paths or settings.
 */
#include "basic/ktregistry.h"
#include "faultry/error_manage.h"
#include "faultry/error_manage_object.h"
#include "faultry/process_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace faultry;

TEST(ErrorManage, IgnoreListServesItsEntriesByIndex)
{
    ErrorManage reporter(makeReportPaths("/opt/t/tessel", "/nonexistent", ""), CrashSettings{});
    EXPECT_FALSE(reporter.detailed());
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 0);

    reporter.addIgnoreErrNumber(5);
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 1);
    // Valid indexes run from 0 to count - 1; one past the end and -1 both yield 0xFFFFFFFF instead
    // of failing.
    EXPECT_EQ(reporter.ignoreErrNumber(0), 5u);
    EXPECT_EQ(reporter.ignoreErrNumber(1), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.ignoreErrNumber(-1), 0xFFFFFFFFu);

    reporter.addIgnoreErrNumber(7);
    // Duplicates are kept, so the list is now 5, 7, 5. Deleting 5 takes out index 0 only and the
    // rest move down, leaving 7, 5.
    reporter.addIgnoreErrNumber(5);
    EXPECT_TRUE(reporter.delIgnoreErrNumber(5));    // removes the first of the two
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 2);
    EXPECT_EQ(reporter.ignoreErrNumber(0), 7u);
    EXPECT_EQ(reporter.ignoreErrNumber(1), 5u);
    EXPECT_FALSE(reporter.delIgnoreErrNumber(9));
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 2);

    reporter.setDetailed(true);
    EXPECT_TRUE(reporter.detailed());
    EXPECT_EQ(reporter.programPath(), "/opt/t/tessel");
}

TEST(ErrorManageObject, ServesIErrorManageByDispid)
{
    platform::ClassTable table;
    registerFaultryClasses(table);
    auto byName = table.create(u"Faultry.ErrorManage");
    ASSERT_NE(byName, nullptr);
    auto object = table.create(u"{446deda2-d4a2-438c-bceb-8d96474a67b9}");
    ASSERT_NE(object, nullptr);

    using platform::Variant;
    EXPECT_EQ(object->get(errormanage::kDetailed).toInt64(), platform::VARIANT_FALSE);
    EXPECT_EQ(object->put(errormanage::kDetailed, Variant(true)), platform::S_OK);
    EXPECT_EQ(object->get(errormanage::kDetailed).toInt64(), platform::VARIANT_TRUE);
    // A numeric Variant is accepted for the flag as well as a boolean one, with 0 meaning false.
    EXPECT_EQ(object->put(errormanage::kDetailed, Variant(int32_t(0))), platform::S_OK);
    EXPECT_EQ(object->get(errormanage::kDetailed).toInt64(), platform::VARIANT_FALSE);

    object->call(errormanage::kAddIgnoreErrNumber, {Variant(uint32_t(5))});
    object->call(errormanage::kAddIgnoreErrNumber, {Variant(uint32_t(5))});
    // Starts at -1, which no count can be, so the check passes only if the call wrote through the
    // reference.
    std::int32_t count = -1;
    object->call(errormanage::kGetIgnoreErrNumberCount, {Variant::byRef(&count)});
    EXPECT_EQ(count, 2);
    std::uint32_t number = 0;
    object->call(errormanage::kGetIgnoreErrNumber, {Variant(int32_t(1)), Variant::byRef(&number)});
    EXPECT_EQ(number, 5u);
    object->call(errormanage::kGetIgnoreErrNumber, {Variant(int32_t(2)), Variant::byRef(&number)});
    EXPECT_EQ(number, 0xFFFFFFFFu);

    // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so an untouched result would show.
    std::int16_t found = 7;
    object->call(errormanage::kDelIgnoreErrNumber, {Variant(uint32_t(5)), Variant::byRef(&found)});
    EXPECT_EQ(found, platform::VARIANT_TRUE);
    object->call(errormanage::kDelIgnoreErrNumber, {Variant(uint32_t(9)), Variant::byRef(&found)});
    EXPECT_EQ(found, platform::VARIANT_FALSE);
    // Two entries of 5 were added, one was deleted and the search for 9 removed nothing, which
    // leaves 1.
    object->call(errormanage::kGetIgnoreErrNumberCount, {Variant::byRef(&count)});
    EXPECT_EQ(count, 1);
}

TEST(ErrorManageObject, TakesFoldersAndSettingsFromTheInstallation)
{
    const std::string scratch = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/setup";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch + "/program");
    std::ofstream(scratch + "/program/Config.ini") << "[Registry]\r\nDefPath=Inst2\\\r\n";
    ::setenv("TESSEL_PROGRAM_DIR", (scratch + "/program").c_str(), 1);
    ::setenv("TESSEL_REGISTRY_FILE", (scratch + "/registry.dat").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);

    ReportPaths paths = processReportPaths();
    EXPECT_EQ(paths.dataFolder, scratch + "/data/Haldmere/Inst2/faultry_tests/");
    EXPECT_TRUE(std::filesystem::is_directory(paths.reportsFolder));

    // The defaults have to be read before the key is written, because the second load sees the
    // stored values in their place.
    CrashSettings defaults = loadCrashSettings();
    EXPECT_EQ(defaults.uploader, "Faultpost");
    EXPECT_FALSE(defaults.screenshot);
    KtRegistry key(u"Faultry");
    key.WriteString(u"Uploader", u"Sender");
    key.WriteInt(u"Screenshot", 1);
    CrashSettings stored = loadCrashSettings();
    EXPECT_EQ(stored.uploader, "Sender");
    EXPECT_TRUE(stored.screenshot);

    ::unsetenv("TESSEL_PROGRAM_DIR");
    ::unsetenv("TESSEL_REGISTRY_FILE");
}
