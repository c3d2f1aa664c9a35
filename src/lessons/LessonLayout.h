#pragma once

// Where the lesson player puts a clip and a picture. Everything is in twips of the player's
// form as it is at that moment (a pixel is FormScaler::kTwipsPerPixel twips); a clip's and a
// picture's own size are in pixels.

#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace LessonLayout {

// The margin kept between a clip or picture and the form's edges, and the frame's border.
constexpr int kMargin = 240;
constexpr int kFrameBorder = 120;

// The largest area a clip may fill: the right half of the form less the margin on the
// right, and the form's height less two margins (each rounded, halves to even).
QSize clipBox(QSizeF form);
// The clip's left edge: the middle of the form.
double clipLeft(QSizeF form);

// A clip of this picture size in the clip box: scaled up or down, proportions kept, to fill
// the box's width, or its height where filling the width would make it too tall. A clip
// with no picture (sound only) gets width and height 0 and stays hidden.
struct ClipSize
{
    bool visible = false;
    float width = 0;
    float height = 0;
};
ClipSize clipSize(QSize sourcePixels, QSize clipBox);

// A picture at its natural size (in twips) goes to the top right corner, with its frame a
// border round it. One that would not fit on the form with its frame is scaled down,
// proportions kept, until it does. An empty picture gets nothing (shown false).
struct PicturePlace
{
    bool shown = false;
    QRectF picture;
    QRectF frame;
    bool scaled = false;
};
PicturePlace placePicture(QSizeF pictureTwips, QSizeF form);

} // namespace LessonLayout
