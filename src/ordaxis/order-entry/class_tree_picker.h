#pragma once
// What the three symbol pickers share: a modal dialog titled "Commodity Query" that registers
// its message window with the trading control (the data centre's notices reach it as bus
// records), drives the data centre's class and symbol records, and leaves the chosen symbol in
// its result fields for the opener to read after it ended. A picker never sends anything to
// its opener.

#include "quonda/drivers/symbol_row.h"

#include "platform/message_bus.h"
#include "platform/quote_notice_record.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;

class ClassTreePicker : public QDialog {
public:
    // Control ids.
    enum : int { IDC_CLASS_TREE = 287, IDC_LIST = 289 };

    ~ClassTreePicker() override;

    // The chosen symbol; m_hPicked 0 means nothing was chosen.
    std::int64_t m_hPicked = 0;
    std::uint16_t m_PickedExch = 0;
    std::uint16_t m_PickedsExch = 0;
    QString m_PickedSymbol;
    QString m_PickedName;
    std::int32_t m_PickedUnit = 0;

    platform::HWND messageWindow() const;

protected:
    // Registers with the control and binds the class and symbol records to its data centre.
    ClassTreePicker(COrdaxisCtrl& control, bool largePrint, QWidget* parent);

    // Opens beside the window that asked for it.
    void showEvent(QShowEvent* event) override;
    // A rectangle in dialog units, in pixels (one and a half times as large in large print).
    QRect at(int x, int y, int width, int height) const;
    // Reads the symbol at handle into the result fields.
    void pick(std::int64_t handle);
    // Enumerates a class set from its start: every class handle with its name, in order.
    template <class F>
    void forEachClass(const char16_t* set, F&& visit);
    // A notice of the data centre: main and sub type, and the object it names.
    virtual void onNotice(const platform::QuoteNoticeRecord& notice) = 0;
    // Whether a notice says that a registered class has its member list ready.
    static bool isClassReady(const platform::QuoteNoticeRecord& notice)
    {
        return notice.MainType == 12 && notice.SubType == 14;
    }

    COrdaxisCtrl& control_;
    quonda::QtegrpAuxDriver qtegrpAux_;
    quonda::SymbolAuxDriver symbolAux_;
    bool large_;

private:
    std::unique_ptr<platform::MsgWnd> wnd_;
};

template <class F>
void ClassTreePicker::forEachClass(const char16_t* set, F&& visit)
{
    std::int64_t handle = 0;
    qtegrpAux_.EnumClassify(true, std::u16string(), &handle);
    for (;;) {
        handle = 0;
        const platform::Bstr name = qtegrpAux_.EnumClassify(false, set, &handle);
        if (handle == 0)
            return;
        visit(handle, QString::fromStdU16String(name));
    }
}

} // namespace ordaxis
