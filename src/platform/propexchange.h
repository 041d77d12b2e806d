#pragma once
// A control's persistent properties, exchanged with the state its host keeps for it. Saving
// writes each property under its key; loading reads it back, and a key the state lacks or
// holds something unreadable under (a state written before the property existed, a damaged
// one) gives the property's default.

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace platform {

class PropExchange {
public:
    PropExchange(QVariantMap& state, bool loading) : state_(state), loading_(loading) {}

    bool isLoading() const { return loading_; }
    void exchange(const QString& key, int32_t& value, int32_t defaultValue);

private:
    QVariantMap& state_;
    bool loading_;
};

} // namespace platform
