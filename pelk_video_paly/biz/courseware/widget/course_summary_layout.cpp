/*
 * Works out how tall a page's summary will be without creating widgets. measure() counts the
 * laid-out lines, derives the heights from that count and prepares a cut text for long summaries;
 * itemHeight() then picks the height for the folded or unfolded state. Counting and cutting share
 * the same paragraph measurement and font.
 */
#include "pelk_video_paly/biz/courseware/widget/course_summary_layout.h"

#include <QStringList>
#include <QTextLayout>
#include <cmath>

#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/text_fit.h"

namespace pelk {
namespace {

// The lines one paragraph takes at the summary's width, laid out off screen.
int paragraphLines(const QString& paragraph) {
    if (paragraph.isEmpty()) return 1;
    QTextLayout layout(paragraph, CourseSummaryLayout::font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides where this line ends, so it must be set before the next line is
        // created.
        line.setLineWidth(CourseSummaryLayout::kWidth);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

}  // namespace

QFont CourseSummaryLayout::font() {
    return pixelTextFont(kFontPixels, kFontWeight);
}

int calculateLineCount(const QString& text) {
    int lines = 0;
    // Empty parts are kept, so "a\n\nb" takes three lines and an empty text one.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) lines += paragraphLines(paragraph);
    return lines;
}

QString formatShortText(const QString& text) {
    QString out;
    int running = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString paragraph = raw.trimmed();
        const int lines = paragraphLines(paragraph);
        // With paragraphs of 1, 1 and 3 lines, the first two are kept whole and the third is cut
        // to 3 - 2 = 1 line. A first paragraph of 5 lines gets all three.
        if (running + lines <= CourseSummaryLayout::kFoldedLines - 1) {
            out += paragraph + QLatin1Char('\n');
            running += lines;
            continue;
        }
        out += formatText(paragraph, CourseSummaryLayout::kShortTextWidth, CourseSummaryLayout::kFontPixels,
                          0, CourseSummaryLayout::kFoldedLines - running);
        break;
    }
    return out;
}

CourseSummaryLayout CourseSummaryLayout::measure(const QString& summary) {
    CourseSummaryLayout out;
    out.lineCount = calculateLineCount(summary);
    out.isLong = out.lineCount > kFoldedLines;
    // Four lines give 17.5 * 4 + 10 = 80, so a content height of 246; itemHeight() then returns
    // 268 unfolded and 227 folded.
    const double text = out.lineCount > 0 ? kPerLine * out.lineCount + kTextGap : 0;
    out.contentHeight = kBaseHeight + text;
    if (out.isLong) out.shortText = formatShortText(summary);
    return out;
}

double CourseSummaryLayout::itemHeight(bool expanded) const {
    if (!isLong) return contentHeight;
    return expanded ? contentHeight + kFoldControlExtent : kFoldedHeight;
}

}  // namespace pelk
