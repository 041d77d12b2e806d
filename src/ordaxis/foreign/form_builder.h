#pragma once
// Builds a foreign order form's controls at their template places: the templates give them in
// dialog units of the 8-point dialog font, and a template of a larger font is that much larger.

#include "basic/controls/draw_button.h"
#include "ordaxis/windows/dialog_frame.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace ordaxis::foreign {

class FormBuilder {
public:
    // The form's dialog font gets the template's point size.
    FormBuilder(QWidget* form, int pointSize) : form_(form), scale_(pointSize / 8.0)
    {
        QFont dialogFont = form->font();
        dialogFont.setPointSize(pointSize);
        form->setFont(dialogFont);
    }

    QRect at(int x, int y, int width, int height) const
    {
        const QRect r = dialogUnits(x, y, width, height);
        return QRect(qRound(r.x() * scale_), qRound(r.y() * scale_), qRound(r.width() * scale_),
                     qRound(r.height() * scale_));
    }
    template <typename W>
    W* place(W* w, int x, int y, int width, int height) const
    {
        w->setGeometry(at(x, y, width, height));
        return w;
    }
    QPushButton* pushButton(const QString& caption, int x, int y, int width, int height) const
    {
        auto* b = new QPushButton(caption, form_);
        b->setAutoDefault(false);
        return place(b, x, y, width, height);
    }
    basic::DrawButton* drawButton(const QString& caption, int x, int y, int width, int height) const
    {
        auto* b = new basic::DrawButton(form_);
        b->setText(caption);
        return place(b, x, y, width, height);
    }
    // A label with a transparent background, its text centred or not.
    QLabel* label(const QString& text, int x, int y, int width, int height, bool centred) const
    {
        auto* l = new QLabel(text, form_);
        if (centred)
            l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        return place(l, x, y, width, height);
    }

private:
    QWidget* form_;
    double scale_;
};

// The fields' font of the foreign forms: Arial, weight 500, in pixels.
inline QFont FieldFont(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace ordaxis::foreign
