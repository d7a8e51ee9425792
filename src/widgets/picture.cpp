#include "widgets/picture.h"

#include <QImageReader>

QImage loadPicture(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
