// The toolbar configuration below Tessel\Config (ToolBar1_ and ToolBar2_: Count, ID, TIP and
// IMG): the input's pieces become those eight registry values, then the main frame's toolbars
// are made from them as at the frame's creation.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "basic/ktregistry.h"
#include "platform/regfile.h"
#include "platform/registry.h"
#include "tessel/frame/tool_bar_config.h"

#include <QMainWindow>

TESSEL_FUZZ_TARGET(toolbar_config)
{
    fuzz::setUp();
    fuzz::Input in(data, size);
    KtRegistry config(u"Tessel\\Config");
    platform::registry::createKey(config.KeyPath());
    for (const char16_t* prefix : {u"ToolBar1_", u"ToolBar2_"}) {
        for (const char16_t* name : {u"Count", u"ID", u"TIP", u"IMG"}) {
            const std::string_view value = in.piece();
            platform::registry::setValue(config.KeyPath(), std::u16string(prefix) + name, platform::REG_BINARY, value.data(),
                                         value.size());
        }
    }
    tessel::ToolBarConfig toolBars;
    QMainWindow window;
    toolBars.Create(&window);
    return 0;
}
