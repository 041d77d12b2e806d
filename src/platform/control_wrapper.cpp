/*
 * Hosts one control made from the process class table and passes calls on to it by DISPID.
 * Create() must succeed before calls have an effect: until then they return an empty Variant.
 * Events come back through the sink that Create() advises on the control.
 */
#include "platform/control_wrapper.h"

#include "platform/classtable.h"
#include "platform/leave_window.h"

#include <QVBoxLayout>

#include <vector>

namespace platform {

using platform::Variant;

ControlWrapper::ControlWrapper(QWidget* parent) : QWidget(parent) {}

ControlWrapper::ControlWrapper(std::u16string clsid, QWidget* parent) : QWidget(parent), clsid_(std::move(clsid)) {}

ControlWrapper::~ControlWrapper()
{
    // events_ is declared after control_ and so is destroyed before it; without this the control
    // would still hold a sink that is gone.
    if (control_ && cookie_)
        control_->unadvise(cookie_);
    // A control that is a widget is owned by the unique pointer, not by this window.
    if (auto* widget = dynamic_cast<QWidget*>(control_.get())) {
        forgetFocusWithin(*widget);
        widget->setParent(nullptr);
    }
}

bool ControlWrapper::Create(std::u16string_view windowName, bool visible, const QRect& rect, QWidget* parent, int id)
{
    control_ = platform::ClassTable::process().create(clsid_);
    if (!control_)
        return false;
    id_ = id;
    setParent(parent);
    setObjectName(QString::fromUtf16(windowName.data(), static_cast<qsizetype>(windowName.size())));
    setGeometry(rect);
    cookie_ = control_->advise(&events_);
    control_->SetClientSite(this);
    if (auto* widget = dynamic_cast<QWidget*>(control_.get())) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget);
    }
    setVisible(visible);
    return true;
}

std::int64_t ControlWrapper::address()
{
    // Dispatch is the second base, so its address differs from that of the widget. Converting
    // first gives the number that can be turned back into a Dispatch pointer.
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<platform::Dispatch*>(this)));
}

Variant ControlWrapper::invokeMethod(platform::DISPID id, std::initializer_list<Variant> args) const
{
    Variant result;
    if (control_) {
        const std::vector<Variant> list(args);
        control_->invoke(id, platform::InvokeKind::Method, list, &result);
    }
    return result;
}

void ControlWrapper::forwardMethods(std::initializer_list<Forward> methods)
{
    for (const Forward& m : methods) {
        // The id is captured by value because the list ends with this call. control_ is read at
        // each call, so methods may be forwarded before Create().
        addMethod(m.id, m.name, m.paramCount, [this, id = m.id](platform::Args args) {
            Variant result;
            if (control_)
                control_->invoke(id, platform::InvokeKind::Method, args, &result);
            return result;
        });
    }
}

} // namespace platform
