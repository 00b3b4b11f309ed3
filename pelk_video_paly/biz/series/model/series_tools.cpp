#include "pelk_video_paly/biz/series/model/series_tools.h"

namespace pelk {

QString toWrapLineString(const QString& text) {
    static const QChar kZeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        // A surrogate pair is one character: no break between its halves.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) continue;
        out += kZeroWidthSpace;
    }
    return out;
}

}  // namespace pelk
