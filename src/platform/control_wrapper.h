#pragma once
// The window that hosts one control of the system and calls it by DISPID.
//
// create() makes the control of a class id from the process class table and advises the
// window's event sink on it, so the control's events arrive through events(). When the control
// object is itself a widget it is placed inside this window, filling it.
//
// The wrapper is also a dispatch site: the DISPIDs it forwards reach the control through it.
// Hosts hand other controls the address of that site (address()), and they call the control
// through it without knowing this class.

#include "platform/dispatch.h"

#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace platform {

class ControlWrapper : public QWidget, public platform::Dispatch {
public:
    explicit ControlWrapper(QWidget* parent = nullptr);
    ~ControlWrapper() override;

    // Creates the control of the wrapper's class id as this window's control: window name,
    // rectangle, parent and control id. False when the class table has no such class.
    bool Create(std::u16string_view windowName, bool visible, const QRect& rect, QWidget* parent, int id);

    platform::Dispatch* control() const { return control_.get(); }
    platform::EventSinkMap& events() { return events_; }
    int controlId() const { return id_; }

    // The address of the wrapper's dispatch site, as handed to other controls.
    std::int64_t address();

protected:
    ControlWrapper(std::u16string clsid, QWidget* parent);

    // A method call with the method flag; an empty Variant when there is no control or the
    // call failed.
    platform::Variant invokeMethod(platform::DISPID id, std::initializer_list<platform::Variant> args = {}) const;
    struct Forward {
        platform::DISPID id;
        const char16_t* name;
        std::size_t paramCount;
    };
    // Makes calls of these methods on the wrapper's own dispatch site reach the control.
    void forwardMethods(std::initializer_list<Forward> methods);

private:
    std::u16string clsid_;
    std::unique_ptr<platform::Dispatch> control_;
    platform::EventSinkMap events_;
    std::uint32_t cookie_ = 0;
    int id_ = 0;
};

// A narrow text passed by reference ("char*" parameters).
inline platform::Variant narrowRef(const char* text)
{
    return platform::Variant::byRef(const_cast<char*>(text));
}

} // namespace platform
