#include "LessonLayout.h"

#include <algorithm>
#include <cmath>

namespace LessonLayout {

namespace {
// Rounds to the nearest whole number, halves to the even one.
int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

QSize clipBox(QSizeF form)
{
    return QSize(roundHalfEven(form.width() / 2 - kMargin),
                 roundHalfEven(form.height() - 2 * kMargin));
}

double clipLeft(QSizeF form)
{
    return form.width() / 2;
}

ClipSize clipSize(QSize sourcePixels, QSize box)
{
    if (box.width() <= 0 || box.height() <= 0 || sourcePixels.width() <= 0 ||
        sourcePixels.height() <= 0)
        return {};
    double r = double(sourcePixels.width()) / box.width();
    if (sourcePixels.height() / r > box.height())
        r = double(sourcePixels.height()) / box.height();
    return {true, static_cast<float>(sourcePixels.width() / r),
            static_cast<float>(sourcePixels.height() / r)};
}

PicturePlace placePicture(QSizeF picture, QSizeF form)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    PicturePlace place;
    place.shown = true;
    // The picture and its frame must stay on the form: the frame takes a margin and a
    // border on each side that touches an edge.
    const double roomWidth = form.width() - kMargin - kFrameBorder;
    const double roomHeight = form.height() - kMargin - kFrameBorder;
    double scale = 1.0;
    if (picture.width() > roomWidth)
        scale = std::min(scale, roomWidth / picture.width());
    if (picture.height() > roomHeight)
        scale = std::min(scale, roomHeight / picture.height());
    QSizeF size = picture;
    if (scale < 1.0) {
        place.scaled = true;
        size = QSizeF(std::max(1.0, std::floor(picture.width() * scale)),
                      std::max(1.0, std::floor(picture.height() * scale)));
    }
    const double left = form.width() - size.width() - kMargin;
    place.picture = QRectF(left, kMargin, size.width(), size.height());
    place.frame = QRectF(left - kFrameBorder, kFrameBorder, size.width() + 2 * kFrameBorder,
                         size.height() + 2 * kFrameBorder);
    return place;
}

} // namespace LessonLayout
