#pragma once
// How a caption goes under an English toolbar picture: on one line in the largest font of 11 to
// 9 pixels that holds it; else in 9 pixels, narrowed step by step as far as three quarters, on
// one line or on two broken at a space or after a slash. Only what none of these holds is elided.
// A Chinese caption beside its picture: on one line in the largest font of 11 to 9 pixels that
// holds it, else on two lines broken between any two characters (Chinese has no spaces to break
// at) in the largest that holds both in the picture's height; only what none holds is elided.

#include <QFont>
#include <QStringList>

struct CaptionLayout {
    QFont font;
    QStringList lines;   // one or two
};

CaptionLayout LayOutCaption(const QString& text, int width);
CaptionLayout LayOutChineseCaption(const QString& text, int width, int height);
