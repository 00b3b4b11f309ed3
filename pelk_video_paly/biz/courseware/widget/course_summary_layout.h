#pragma once

#include <QFont>
#include <QString>

namespace pelk {

// The measured summary of a courseware page: how many lines it takes in the list and
// the heights that follow from it. Measured once per page, off screen.
struct CourseSummaryLayout {
    static constexpr int kWidth = 240;
    static constexpr int kFontPixels = 12;
    static constexpr int kFontWeight = 400;
    static constexpr double kLineHeight = 1.4;
    // A folded summary shows this many lines.
    static constexpr int kFoldedLines = 3;
    // The folded text is cut to leave room for the fold control.
    static constexpr int kShortTextWidth = kWidth - 32;

    static constexpr double kBaseHeight = 166;
    static constexpr double kPerLine = 17.5;
    static constexpr double kTextGap = 10;
    static constexpr int kInitialContentHeight = 218;
    static constexpr double kFoldedHeight = 227;
    static constexpr double kFoldControlExtent = 22;

    int lineCount = 1;
    bool isLong = false;
    double contentHeight = kInitialContentHeight;
    // The folded text of a long summary; empty otherwise.
    QString shortText;

    static CourseSummaryLayout measure(const QString& summary);
    // The item's height as drawn: whole, folded or unfolded.
    double itemHeight(bool expanded) const;

    static QFont font();
};

// The lines the text takes: each paragraph (split at line breaks) its laid-out lines
// at the summary's width, an empty one a line of its own.
int calculateLineCount(const QString& text);
// At most three lines of the summary: whole paragraphs while they fit in two lines,
// then the next one cut with "..." to the lines left.
QString formatShortText(const QString& text);

}  // namespace pelk
