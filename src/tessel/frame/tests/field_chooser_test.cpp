// The buy/sell field chooser (the trading setting): its table's defaults, what it stores however
// it closes, and the stored table taken at start-up only at its exact size.
#include "tessel/frame/dlg_field_bs.h"

#include "basic/ktregistry.h"
#include "platform/tests/gui_test_app.h"
#include "tessel/shell/app_settings.h"

#include <QDir>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tessel;

namespace {

TEST(FieldChooserTest, StoresWhatItShowsHoweverItCloses)
{
    platform::testing::ensureGuiApp();
    const FieldBsTable defaults = defaultFieldBs();
    const std::pair<std::int32_t, std::int16_t> expected[] = {{4, 1}, {6, 1}, {7, 2}, {1, 1}, {2, 2},
                                                               {3, 1}, {5, 1}, {4, 1}, {4, 2}};
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(defaults[i].field, expected[i].first);
        EXPECT_EQ(defaults[i].side, expected[i].second);
    }
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        FieldBsTable table = defaults;
        table[5].padding[0] = 7;   // whatever was there, the reserved words are written as 0
        {
            Dlg_FieldBS chooser(table);
            chooser.show();
            EXPECT_TRUE(chooser.radio(2, false)->isChecked());
            EXPECT_TRUE(chooser.radio(0, true)->isChecked());
            chooser.radio(0, false)->click();
            chooser.radio(8, true)->click();
            if (accept)
                chooser.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/field_chooser.png");
            accept ? chooser.accept() : chooser.reject();
        }
        EXPECT_EQ(table[0].side, 2);
        EXPECT_EQ(table[8].side, 1);
        EXPECT_EQ(table[2].side, 2);
        EXPECT_EQ(table[5].padding[0], 0);
        FieldBsTable stored{};
        ASSERT_TRUE(KtRegistry(u"Tessel\\UserData").ReadBinary(u"FieldBS", stored.data(), 72));
        EXPECT_EQ(std::memcmp(stored.data(), table.data(), 72), 0);
    }

    // Start-up takes a stored table only at its exact size.
    FieldBsTable swapped = defaults;
    swapped[1].side = 2;
    std::vector<char> bytes(reinterpret_cast<const char*>(swapped.data()), reinterpret_cast<const char*>(swapped.data()) + 72);
    for (std::size_t size : {71u, 73u, 72u}) {
        SCOPED_TRACE(size);
        bytes.resize(size);
        KtRegistry(u"Tessel\\UserData").WriteBinary(u"FieldBS", bytes.data(), std::uint32_t(size));
        AppSettings settings;
        settings.load(QDir::tempPath().toStdString() + "/");
        EXPECT_EQ(settings.fieldBs[1].side, size == 72 ? 2 : 1);
    }
}

} // namespace
