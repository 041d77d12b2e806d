#pragma once
// NoSet: the placeholder view of every pane whose view type is unset, and the default view of
// the quote-window and technical-analysis documents. It fills its pane with a diagonal
// cross-hatch in the menu colour and says "No content" in red, centred.

#include "basic/langtext.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QFont>

namespace tessel {

class NoSet : public SegView {
public:
    explicit NoSet(QWidget* parent, const ViewContext& context);

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new NoSet(parent, context); }

    void OnInitialUpdate() override;
    QString text();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KtLangText texts_;
    QFont font_;
};

} // namespace tessel
