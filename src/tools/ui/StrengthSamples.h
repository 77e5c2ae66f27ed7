#pragma once
#include "document/Picture.h"

#include <QImage>

// The two small pictures of the image blender's strength sample: PA stands for the
// document, PB for the blend picture. Both are drawn in code, 34 x 34 pixels.
QImage DocumentSampleImage();
QImage BlendSampleImage();

// Between a picture box's image and the colours its point reader gives (0x00BBGGRR).
Picture PictureFromImage(const QImage& image);
QImage ImageFromPicture(const Picture& picture);
