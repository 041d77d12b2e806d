#pragma once
// The margin or premium trial of the futures and options bars and of the multi-leg window: a
// press asks the margin gateway in the background (the result field says "..." meanwhile),
// and the answer, when it comes, names the label and fills the result: "optpremium" the
// premium text, "cogtamt" the margin text, anything else "<null>" with the label left as it
// was. A press while an answer is awaited asks again, and only the newer answer is shown.
// The label is whatever names the result: a label, or the caption of the button that asks.

#include "ordaxis/core/margin_query.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace ordaxis {

class COrdaxisCtrl;

class MarginTrial {
public:
    using Caption = std::function<void(const QString&)>;
    MarginTrial(QLabel* label, QLineEdit* result, QString premium, QString margin);
    MarginTrial(Caption caption, QLineEdit* result, QString premium, QString margin);

    // Sends the request; the control (when given) keeps the answer in its answer file. `done`
    // runs once the answer (or its lack) is shown, unless a newer request overtook this one.
    void ask(const MarginRequest& request, const COrdaxisCtrl* control, int timeoutMs = 10000,
             std::function<void()> done = {});
    bool waiting() const { return query_.waiting(); }

    static constexpr const char* kWaiting = "...";
    static constexpr const char* kNoAnswer = "<null>";

private:
    void show(const std::string& name, const std::string& value);

    MarginQuery query_;
    Caption caption_;
    QPointer<QLineEdit> result_;
    QString premium_, margin_;
};

} // namespace ordaxis
