// The shared caption check on a closed drop-down list: what its field shows is read for fit.
#include "caption_check.h"

#include "platform/tests/gui_test_app.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CaptionCheck, AClosedListWhoseChosenItemItsFieldCutsIsFoundAndOneThatFitsOrIsTypedIntoIsNot)
{
    platform::testing::ensureGuiApp();
    const QString account = QStringLiteral("Stocks9A95-0012345");
    struct Case {
        const char* what;
        std::function<void(QComboBox&)> set;
        bool found;
    };
    const Case cases[] = {
        {"narrower than its item", [](QComboBox& box) { box.setFixedWidth(60); }, true},
        {"as wide as it asks", [](QComboBox& box) { box.setFixedWidth(box.sizeHint().width()); }, false},
        {"typed into", [](QComboBox& box) { box.setFixedWidth(60), box.setEditable(true); }, false},
        {"hidden", [](QComboBox& box) { box.setFixedWidth(60), box.hide(); }, false},
        {"nothing chosen", [](QComboBox& box) { box.setFixedWidth(60), box.setCurrentIndex(-1); }, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new QComboBox(&window);
        box->addItem(account);
        c.set(*box);
        window.resize(400, 100);
        window.show();
        const std::vector<std::string> cut = captioncheck::cutChoices(window);
        EXPECT_EQ(cut.size(), c.found ? 1u : 0u) << c.what;
        if (c.found && !cut.empty()) {
            EXPECT_NE(cut.front().find(account.toStdString()), std::string::npos) << cut.front();
        }
    }
}

} // namespace
