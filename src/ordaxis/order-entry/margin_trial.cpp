/*
 * Runs one margin query at a time for a pair of widgets and turns its named answer into a caption
 * and a result text. ask() writes the waiting text before it hands the request to the query, whose
 * callback passes the answer to show() and then runs the caller's function.
 */
#include "ordaxis/order-entry/margin_trial.h"

#include "ordaxis/core/ordaxis_ctrl.h"

#include <QLabel>
#include <QLineEdit>

namespace ordaxis {

MarginTrial::MarginTrial(QLabel* label, QLineEdit* result, QString premium, QString margin)
    : MarginTrial(
          [label = QPointer<QLabel>(label)](const QString& text) {
              // The guarded pointer turns null when the label is destroyed, so a late answer skips
              // it.
              if (label)
                  label->setText(text);
          },
          result, std::move(premium), std::move(margin))
{
}

MarginTrial::MarginTrial(Caption caption, QLineEdit* result, QString premium, QString margin)
    : caption_(std::move(caption)), result_(result), premium_(std::move(premium)), margin_(std::move(margin))
{
}

void MarginTrial::ask(const MarginRequest& request, const COrdaxisCtrl* control, int timeoutMs,
                      std::function<void()> done)
{
    // Set anew for each request; without a control the name is empty.
    query_.setAnswerFile(control ? MarginQuery::answerFileOf(*control) : std::string());
    if (result_)
        result_->setText(QString::fromLatin1(kWaiting));
    query_.ask(
        request,
        [this, done = std::move(done)](const std::string& name, const std::string& value) {
            show(name, value);
            if (done)
                done();
        },
        timeoutMs);
}

void MarginTrial::show(const std::string& name, const std::string& value)
{
    // With the result field gone the caption stays unchanged too.
    if (!result_)
        return;
    const bool premium = name == "optpremium";
    if (!premium && name != "cogtamt") {
        result_->setText(QString::fromLatin1(kNoAnswer));
        return;
    }
    if (caption_)
        caption_(premium ? premium_ : margin_);
    result_->setText(QString::fromStdString(value));
}

} // namespace ordaxis
