#include "widgets/caption_fit.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <optional>

namespace {

constexpr int kMostLines = 2;
constexpr int kReadableSize = 14;
constexpr int kSmallestSize = 6;

// The caption broken to the width, between words where it can be, or nothing when it needs more lines.
std::optional<QStringList> broken(const QString &caption, const QFont &font, qreal width, int mostLines)
{
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == mostLines || line.naturalTextWidth() > width) {
            layout.endLayout();
            return std::nullopt;
        }
        lines << caption.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// The largest size from the design size down to smallest at which the caption fits on mostLines lines.
std::optional<CaptionSetting> largestFit(const QString &caption, const QFont &design, const QSizeF &area, int smallest,
                                         int mostLines)
{
    QFont font = design;
    const int designSize = design.pixelSize() > 0 ? design.pixelSize() : int(QFontMetricsF(design).height());
    for (int size = designSize; size >= smallest; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        if ((mostLines - 1) * metrics.lineSpacing() + metrics.ascent() + metrics.descent() > area.height()) continue;
        if (const auto lines = broken(caption, font, area.width(), mostLines)) return CaptionSetting{font, *lines};
    }
    return std::nullopt;
}

} // namespace

// One line reads best, as long as its letters stay a readable size; a caption longer still takes two.
CaptionSetting fitCaption(const QString &caption, const QFont &design, const QSizeF &area)
{
    if (auto set = largestFit(caption, design, area, kReadableSize, 1)) return *set;
    if (auto set = largestFit(caption, design, area, kSmallestSize, kMostLines)) return *set;
    QFont font = design;
    font.setPixelSize(kSmallestSize);
    return {font, {caption}};
}
