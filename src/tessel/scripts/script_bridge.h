#pragma once
// ScriptBridge: the one native object behind the script's named objects. The host wraps each
// listed member of an object in a small JavaScript function that calls the member's own
// ScriptMemberCall (a method of a few parameters) or invoke() with the object's and the member's
// numbers; neither is ever a property of the script's global object, so a script reaches
// exactly the members it was given and nothing of Qt.

#include "platform/dispatch.h"
#include "tessel/scripts/script_member_call.h"

#include <QJSValue>
#include <QObject>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QJSEngine;

namespace tessel {

class ScriptBridge : public QObject {
    Q_OBJECT
public:
    struct Member {
        platform::DISPID id = platform::DISPID_UNKNOWN;
        std::u16string name;
        int params = -1; // a method's parameters; -1 for a member that is no method
        std::unique_ptr<ScriptMemberCall> call; // for a method of at most kMostParams parameters
    };
    struct Target {
        std::u16string name;
        platform::Dispatch* object = nullptr;   // null: every call fails
        std::vector<Member> members;
    };

    explicit ScriptBridge(QJSEngine* engine) : engine_(engine) {}

    // Adds an object with the members it has of those listed; returns its number.
    int add(const std::u16string& name, platform::Dispatch* object, const std::vector<std::u16string>& members);
    const std::vector<Target>& targets() const { return targets_; }

    // Calls member `member` of object `object`. A failed call throws a script error.
    Q_INVOKABLE QJSValue invoke(int object, int member, const QVariantList& args);
    // The same with the arguments converted already, and the result as a script value.
    QJSValue call(int object, int member, platform::Args args);

    // The conversions between script values and automation values.
    static platform::Variant toVariant(const QVariant& value);
    static platform::Variant toVariant(const QJSValue& value);
    static QJSValue toScriptValue(const platform::Variant& value);

private:
    // The member's result, or nothing after a script error was thrown.
    std::optional<platform::Variant> run(int object, int member, platform::Args args);

    QJSEngine* engine_;   // the engine the bridge serves; it dies with the engine
    std::vector<Target> targets_;
};

} // namespace tessel
