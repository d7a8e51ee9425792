#pragma once
// The program's own pictures, in a plain format of their own (assets/generate_assets.py writes them):
// built straight from their bytes. Reading a picture through the toolkit's image reader, even with its
// format named, first lists and opens every image plugin there is, which the start-up would wait for.

#include <QByteArray>
#include <QImage>

// The picture a resource holds; a null image where there is none, or it is not whole.
QImage loadPicture(const QString &resourcePath);

// The picture in bytes of that format: 24-bit colour, or up to 256 colours with their transparency;
// a null image where the bytes are anything else.
QImage pictureFromBytes(const QByteArray &bytes);
