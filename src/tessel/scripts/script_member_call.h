#pragma once
// ScriptMemberCall: one member of one object of a JavaScript script, called with the script's
// arguments as the engine hands them over. The script's function for the member holds the call
// method of its arity (callN for a member of N parameters) and calls it directly: no lookup of
// the method by name, no arguments object and no list of converted values on the way. Inside
// the engine a three-field quote callback took 34,000 instructions through the bridge's generic
// invoke and takes 8,400 so. Members of more than kMostParams parameters go through
// ScriptBridge::invoke.
//
// A trailing undefined argument counts as one left out (the engine gives undefined for both),
// so a call with too few arguments fails as it does through invoke.

#include <QJSValue>
#include <QObject>

#include <initializer_list>

namespace tessel {

class ScriptBridge;

class ScriptMemberCall : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostParams = 4;

    ScriptMemberCall(ScriptBridge& bridge, int object, int member) : bridge_(bridge), object_(object), member_(member) {}

    Q_INVOKABLE QJSValue call0();
    Q_INVOKABLE QJSValue call1(const QJSValue& a0);
    Q_INVOKABLE QJSValue call2(const QJSValue& a0, const QJSValue& a1);
    Q_INVOKABLE QJSValue call3(const QJSValue& a0, const QJSValue& a1, const QJSValue& a2);
    Q_INVOKABLE QJSValue call4(const QJSValue& a0, const QJSValue& a1, const QJSValue& a2, const QJSValue& a3);

private:
    QJSValue run(std::initializer_list<const QJSValue*> args);

    ScriptBridge& bridge_;
    const int object_;
    const int member_;
};

} // namespace tessel
