/*
 * Paints a window of fixed size: a title strip above one picture out of six, chosen by a level.
 * The pictures are drawn once in code as a strip, which setPictures cuts into an image list. Paint
 * only stores the level and schedules a repaint; paintEvent then looks up the picture. Closing
 * hides the window and keeps the object, so its placement is saved in the destructor.
 */
#include "tessel/risk/dlg_risk_light.h"

#include "tessel/shell/tessel_app.h"

#include "basic/langtext_rows.h"

#include <QCloseEvent>
#include <QPainter>

namespace tessel {

namespace {

constexpr platform::COLORREF kMask = platform::rgb(255, 0, 156);
const QColor kGrey(48, 48, 48);
constexpr char16_t kPlacement[] = u"DlgRiskLight";

// Lamps from the top: red, orange, yellow, yellow-green, green. Picture p lights lamp p - 1
// (picture 1 the red one, picture 5 the green one); picture 0 lights none.
const QColor kLamps[] = {QColor(230, 30, 30), QColor(245, 130, 20), QColor(240, 210, 30), QColor(150, 210, 40),
                         QColor(40, 190, 70)};

void drawPicture(QPainter& p, int picture)
{
    const int left = picture * Dlg_RiskLight::kPictureWidth;
    // On the window's own grey: the housing's smoothed edge blends into it.
    p.fillRect(left, 0, Dlg_RiskLight::kPictureWidth, Dlg_RiskLight::kPictureHeight, kGrey);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(left + 43, 6, 60, 190), 14, 14);
    for (int lamp = 0; lamp < 5; ++lamp) {
        // Picture 0 compares with -1 here, which no lamp index equals, so all five stay dark.
        const bool lit = lamp == picture - 1;
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? kLamps[lamp] : kLamps[lamp].darker(400));
        // Lamp centres lie at y 26, 63, 100, 137 and 174; with a radius of 15 they stay inside the
        // housing, which spans 6 to 196.
        p.drawEllipse(QPointF(left + 73, 26 + lamp * 37), 15, 15);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

Dlg_RiskLight::Dlg_RiskLight(TesselApp* app, QWidget* parent) : QDialog(parent), app_(app)
{
    KtFillTexts(texts_, {{u"Risk index", u"风险指数", u"風險指數"}});
    setObjectName(QStringLiteral("Dlg_RiskLight"));
    setWindowTitle(QString::fromUtf16(texts_.GetText(0)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The painting covers the whole window: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kPictureWidth, kTitleHeight + kPictureHeight);
    setPictures(DefaultPictures());
    // Without an app the light still works, but its placement is neither loaded here nor saved
    // later.
    if (app_)
        app_->state().loadDlgSize(this, kPlacement);
}

Dlg_RiskLight::~Dlg_RiskLight()
{
    if (app_)
        app_->state().saveDlgSize(kPlacement, this, false);
}

int Dlg_RiskLight::PictureOf(int level)
{
    switch (level) {
    case 0: return 5;
    case 1: return 4;
    case 2:
    case 3:
    case 4: return 3;
    case 5: return 2;
    case 6: return 1;
    default: return 0;
    }
}

QImage Dlg_RiskLight::DefaultPictures()
{
    // A new QImage holds undefined pixels; the background fill in drawPicture covers each
    // picture's full cell, so none of them remain.
    QImage strip(kPictureWidth * kPictures, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int i = 0; i < kPictures; ++i)
        drawPicture(p, i);
    return strip;
}

void Dlg_RiskLight::setPictures(const QImage& strip)
{
    pictures_ = platform::ImageList(strip, QSize(kPictureWidth, kPictureHeight), kMask);
    update();
}

void Dlg_RiskLight::Paint(int level)
{
    level_ = level;
    update();
}

void Dlg_RiskLight::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Qt erases nothing for this window, so this fill must reach every pixel. It also shows
    // through the masked pixels of a picture.
    p.fillRect(rect(), kGrey);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, width(), kTitleHeight), Qt::AlignCenter, QString::fromUtf16(texts_.GetText(0)));
    const QImage picture = pictures_.image(PictureOf(level_));
    if (!picture.isNull())
        p.drawImage(QPoint(0, kTitleHeight), picture);
}

void Dlg_RiskLight::closeEvent(QCloseEvent* event)
{
    shown_ = false;
    hide();
    event->ignore();
}

} // namespace tessel
