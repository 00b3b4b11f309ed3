/*
 * Measures text and cuts it into lines of a given width. formatText works on code points, so a cut
 * falls between them. It puts out the remaining text whole when it fits; otherwise it takes the
 * longest fitting prefix as a line and goes on behind it.
 */
#include "pelk_video_paly/utils/text_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pelk {
namespace {

constexpr int kNormalWeight = 400;

using CodePoints = QList<uint>;

QString fromCodePoints(const CodePoints& points) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QString textOf(const CodePoints& points, qsizetype from, qsizetype count) {
    return fromCodePoints(points.mid(from, count));
}

// The longest prefix of `rest` (at most `budget` code points) that fits with `suffix`
// after it, by bisection over the prefix length.
QString longestFittingLine(const CodePoints& rest, qsizetype budget, const QString& suffix, int maxWidth,
                           double fontSize) {
    // The result follows the last probe: a width that fits records mid, one too wide records mid -
    // 1. When even an empty prefix is too wide it ends at -1, which the return raises to 0.
    qsizetype low = 0;
    qsizetype high = budget;
    qsizetype result = 0;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        const double width = getTextWidth(textOf(rest, 0, mid) + suffix, fontSize, kNormalWeight).width;
        if (width > maxWidth) {
            high = mid - 1;
            result = mid - 1;
        } else if (width == maxWidth) {
            result = mid;
            break;
        } else {
            low = mid + 1;
            result = mid;
        }
    }
    return textOf(rest, 0, std::max<qsizetype>(result, 0)) + suffix;
}

}  // namespace

TextSize getTextWidth(const QString& text, double fontSize, int fontWeight) {
    QFont font;
    // A pixel size must be above zero, so 0.4, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    font.setWeight(static_cast<QFont::Weight>(fontWeight));
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), static_cast<int>(std::ceil(metrics.height()))};
}

QString formatText(const QString& text, int maxWidth, double fontSize, int keepTail, int lines) {
    if (maxWidth == 0 || text.isEmpty() || text.size() < keepTail) return text;
    // Fewer than one line would never end.
    const int lineCount = std::max(lines, 1);
    const CodePoints points = text.toUcs4();
    QStringList output;
    qsizetype consumed = 0;
    while (true) {
        const CodePoints rest = points.mid(consumed);
        const QString restText = fromCodePoints(rest);
        if (getTextWidth(restText, fontSize, kNormalWeight).width <= maxWidth) {
            output << restText;
            return output.join('\n');
        }
        const qsizetype n = rest.size();
        const bool lastLine = output.size() == lineCount - 1;
        QString suffix;
        qsizetype budget = n;
        if (lastLine) {
            const qsizetype tail = std::min<qsizetype>(keepTail, n);
            suffix = "..." + textOf(rest, n - tail, tail);
            // Prefix and kept tail must not overlap: of 17 characters with keepTail 7, at most 10
            // go before the dots.
            budget = n - keepTail;
        }
        const QString line = longestFittingLine(rest, budget, suffix, maxWidth, fontSize);
        output << line;
        // Only the last line has a suffix, and it returns below, so this length is exactly the
        // text used up.
        consumed += line.toUcs4().size();
        if (output.size() == lineCount) return output.join('\n');
    }
}

}  // namespace pelk
