/*
 * Prepares texts for the episode lists: break points for long names, labels for quality keys and
 * names shortened to two lines. The shortening works on code points, so no cut splits a surrogate
 * pair, and finds each cut by measuring candidate lines in the cell font.
 */
#include "pelk_video_paly/biz/series/model/series_tools.h"

#include <QList>
#include <QStringList>
#include <algorithm>

#include "pelk_video_paly/utils/text_fit.h"

namespace pelk {

QString toWrapLineString(const QString& text) {
    static const QChar kZeroWidthSpace(0x200B);
    QString out;
    // At most one space follows each UTF-16 unit, so twice the length is enough.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        // A surrogate pair is one character: no break between its halves.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) continue;
        out += kZeroWidthSpace;
    }
    return out;
}

// The match is exact and case-sensitive: "4K" as a key gives none.
std::optional<QString> convertResolutions(const QString& key) {
    if (key == "4k") return QStringLiteral("4K");
    if (key == "2k") return QStringLiteral("2K");
    if (key == "super") return QString::fromUtf8("超清");
    if (key == "high") return QString::fromUtf8("高清");
    if (key == "normal") return QString::fromUtf8("标清");
    if (key == "low") return QString::fromUtf8("流畅");
    return std::nullopt;
}

namespace series {
namespace {

using CodePoints = QList<uint>;

// A `count` of -1 takes everything from `from` to the end.
QString text(const CodePoints& points, qsizetype from = 0, qsizetype count = -1) {
    const CodePoints part = points.mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

class Fitter {
public:
    explicit Fitter(int maxWidth) : m_maxWidth(maxWidth) {}

    double width(const QString& s) const { return getTextWidth(s, kFormatFontSize, kFormatFontWeight).width; }
    bool fits(const QString& s) const { return width(s) <= m_maxWidth; }

    // The largest prefix length k in 0..upper whose prefix followed by `suffix` fits;
    // −1 when not even the suffix alone fits, 0 when `upper` is negative.
    qsizetype binarySearch(const CodePoints& rest, qsizetype upper, const QString& suffix) const {
        // Nothing is measured here, so the caller gets the bare suffix even if that is too wide.
        if (upper < 0) return 0;
        qsizetype low = 0;
        qsizetype high = std::min<qsizetype>(upper, rest.size());
        qsizetype best = -1;
        // Relies on the width growing with the prefix. `best` is the longest prefix seen to fit:
        // with `upper` 4 and room for 2, k=2 fits, k=3 does not, and 2 is returned.
        while (low <= high) {
            const qsizetype k = (low + high) / 2;
            const double w = width(text(rest, 0, k) + suffix);
            if (w > m_maxWidth) {
                high = k - 1;
            } else if (w == m_maxWidth) {
                return k;
            } else {
                best = k;
                low = k + 1;
            }
        }
        return best;
    }

private:
    int m_maxWidth;
};

}  // namespace

QString formatText(const QString& name, const std::optional<QString>& keyword, int maxWidth) {
    if (maxWidth == 0 || name.size() < kKeptTail) return name;
    const Fitter fitter(maxWidth);
    const CodePoints points = name.toUcs4();
    // Without a keyword, or with one not found (-1), `relPos` below is never positive, which
    // switches off both keyword cases.
    qsizetype keywordPos = 0;
    qsizetype keywordLength = 0;
    if (keyword && !keyword->isEmpty()) {
        const qsizetype unitPos = name.indexOf(*keyword);
        // In characters, as every other position here.
        keywordPos = unitPos < 0 ? -1 : name.left(unitPos).toUcs4().size();
        keywordLength = keyword->toUcs4().size();
    }

    QStringList lines;
    qsizetype consumed = 0;
    while (lines.size() < 2) {
        const CodePoints rest = points.mid(consumed);
        const qsizetype n = rest.size();
        const QString restText = text(rest);
        if (fitter.fits(restText)) {
            lines << restText;
            break;
        }
        QString suffix;
        qsizetype cut = 0;
        if (lines.isEmpty()) {
            // The first line breaks without dots, as the second continues it.
            cut = fitter.binarySearch(rest, n, suffix);
        } else {
            const qsizetype relPos = keywordPos - consumed;
            const qsizetype keywordEnd = relPos + keywordLength;
            const qsizetype tailStart = n - kKeptTail;
            // The keyword reaches into the kept tail, so one suffix can show both. With 30
            // characters left, the tail starts at 23; a keyword at 20 of length 5 ends at 25, and
            // the suffix then starts at 20.
            const bool anchored = relPos > 0 && keywordEnd > tailStart;
            const qsizetype keep = anchored ? std::min(tailStart, relPos) : tailStart;
            suffix = "..." + text(rest, std::max<qsizetype>(keep, 0));
            cut = fitter.binarySearch(rest, keep, suffix);
            const auto resetLineParse = [&] {
                suffix = "..." + text(rest, std::max<qsizetype>(n - kKeptTail, 0));
                cut = fitter.binarySearch(rest, n - kKeptTail, suffix);
            };
            // Dots and suffix alone are too wide, so the keyword is given up for the plain tail.
            // Otherwise a cut before the keyword's end would hide it: at 10 with length 4, a cut
            // of 12 is below 14, and the keyword gets a piece of its own.
            if (cut < 0) {
                resetLineParse();
            } else if (relPos > 0 && cut < keywordEnd && !anchored) {
                // Prefix, dots, the keyword, dots, the tail.
                suffix = "..." + text(rest, relPos, keywordLength) + suffix;
                cut = fitter.binarySearch(rest, relPos, suffix);
                if (cut < 0) resetLineParse();
            }
        }
        // Still -1 when even the fallback suffix does not fit; the line is then the suffix alone.
        cut = std::max<qsizetype>(cut, 0);
        const QString line = text(rest, 0, cut) + suffix;
        lines << line;
        // Only the first line's length matters for the next pass, and it has no suffix, so this
        // equals the characters taken from the name.
        consumed += line.toUcs4().size();
    }
    return lines.join('\n');
}

}  // namespace series

}  // namespace pelk
