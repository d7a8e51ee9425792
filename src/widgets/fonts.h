#pragma once
// Fonts as the layout gives them: a face, a character height in pixels and a style.

#include <QFont>
#include <QStringList>

enum FontStyle { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

// The layout's faces are Windows faces: the face, then what stands in for it where it is missing.
QStringList faceAndStandIns(const QString &face);

// A face the system lacks gives way to what stands in for it. "Arial Black" has no metric twin on most
// systems, so its heavy weight is asked for explicitly.
QFont layoutFont(const QString &face, int pixelHeight, int style = Plain);

// Points = pixels x 72 / screen pixels per inch, rounded; and back.
int pointsFromPixels(int pixels, double dpi);
int pixelsFromPoints(int points, double dpi);
