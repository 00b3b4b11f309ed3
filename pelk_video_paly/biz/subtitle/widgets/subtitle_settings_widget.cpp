/*
 * Shows the subtitle settings and sends the user's choices on. The inner Body computes its
 * rectangles once in its constructor, and painting, hit testing and the public place getters read
 * those same rectangles. A click does not change the page: it goes to the video manager or the
 * store, and a new value appears when the pop-up builds a new page from the next slice. The outer
 * widget wraps the Body under the title row and shifts its rectangles into its own coordinates.
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_settings_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_bilingual.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr int kSettingsInset = 16;
constexpr int kLabelTop = 6;
constexpr int kSizeRowGap = 10;
constexpr QSize kSizeItem{44, 30};
constexpr double kSizeItemRadius = 6;
constexpr int kSizeTextLeft = 10;
constexpr int kSizeTextTop = 7;
constexpr int kAfterSizeRow = 20;
constexpr int kOffsetRowHeight = 24;
constexpr int kOffsetButtonSize = 24;
constexpr int kOffsetTextWidth = 60;
constexpr int kAfterOffsetRow = 16;
constexpr int kBilingualTop = 10;
constexpr int kBilingualWidth = 100;
constexpr int kBilingualBottom = 20;
constexpr QRgb kUnselectedFill = 0x1AFFFFFF;
constexpr QRgb kSelectedText = 0xFF222222;
// Matched by index with kSizeKeys, so both must keep the same order and length.
constexpr std::array<const char*, 4> kSizeTexts{"小号", "默认", "中号", "大号"};

// The track shown, when it is an embedded or external one.
SubtitleInfoPtr currentTrack(const VideoSubtitleState& slice) {
    // The external list is searched first. A track with a negative index is never a match, so a
    // slice index of -1 yields null even if a track carries -1 too.
    for (const auto* list : {&slice.extenalSubtitleList, &slice.inlineSubtitleList}) {
        if (!*list) continue;
        for (const auto& track : **list)
            if (track->index >= 0 && track->index == slice.subtitleIndex) return track;
    }
    return nullptr;
}

// A null track, as when neither list holds the slice's index, does not stop the change: the key is
// still sent.
void chooseSize(const VideoSubtitleState& slice, const std::string& key) {
    // A picture subtitle is drawn by the engine at its own size.
    if (const auto track = currentTrack(slice); track && track->isSupFormart()) {
        Toast::toast("当前字幕暂不支持调整字体大小", ToastType::text);
        return;
    }
    videoManager().handleSubtitleFontSize(key);
}

}  // namespace

// The page under the title row, painted in one piece: its parts are small and fixed.
class SubtitleSettingsWidget::Body : public QWidget {
public:
    // Keeps a copy of the slice, as the paint and click handlers run after the constructor's
    // reference may have ended.
    Body(const VideoSubtitleState& slice) : m_slice(slice), m_bilingual(showsBilingualSwitch(slice)) {
        setFixedWidth(kWidth);
        m_labelHeight = QFontMetrics(pixelTextFont(12)).height();
        int y = kLabelTop + m_labelHeight + kSizeRowGap;
        // The width left over is 238 - 32 - 4 * 44 = 30, shared by three gaps of 10: the items
        // start at 16, 70, 124 and 178, and the last ends at 222, level with the right inset.
        const int free = kWidth - 2 * kSettingsInset - 4 * kSizeItem.width();
        for (std::size_t i = 0; i < kSizeKeys.size(); ++i)
            m_sizeItems[i] = QRect(kSettingsInset + static_cast<int>(i) * (kSizeItem.width() + free / 3), y,
                                   kSizeItem.width(), kSizeItem.height());
        y += kSizeItem.height() + kAfterSizeRow;
        m_offsetRow = QRect(kSettingsInset, y, kWidth - 2 * kSettingsInset, kOffsetRowHeight);
        // The controls are placed from the right edge inwards: 222 gives plus at 198, the text at
        // 138 and minus at 114.
        const int right = m_offsetRow.right() + 1;
        m_plus = QRect(right - kOffsetButtonSize, y, kOffsetButtonSize, kOffsetButtonSize);
        m_offsetText = QRect(m_plus.left() - kOffsetTextWidth, y, kOffsetTextWidth, kOffsetRowHeight);
        m_minus = QRect(m_offsetText.left() - kOffsetButtonSize, y, kOffsetButtonSize, kOffsetButtonSize);
        y += kOffsetRowHeight + kAfterOffsetRow;
        // Without the switch m_bilingualRect stays null and contains no point, and the page ends
        // after the offset row's gap.
        if (m_bilingual) {
            m_bilingualRect = QRect(kSettingsInset, y + kBilingualTop, kBilingualWidth, m_labelHeight);
            y = m_bilingualRect.bottom() + 1 + kBilingualBottom;
            // Sent from the constructor, so once for each page built with the switch and not on
            // repaints.
            bridge4app().exposure("ai_subtitle_bilingual", {{"c", "function"},
                                                            {"d", "ai_subtitle_bilingual"},
                                                            {"status", bilingualOn() ? "open" : "close"}});
        }
        setFixedHeight(y);
    }

    // Missing AI data counts as off.
    bool bilingualOn() const { return m_slice.aiSubtitleData && m_slice.aiSubtitleData->enableBilingual; }
    QString bilingualLabel() const {
        // The text names what a click will do, not the present state: when bilingual is on it
        // offers to turn it off.
        return m_bilingual ? QString::fromUtf8(bilingualOn() ? "关闭双语字幕展示" : "开启双语字幕展示")
                           : QString();
    }

    VideoSubtitleState m_slice;
    bool m_bilingual;
    int m_labelHeight = 0;
    std::array<QRect, 4> m_sizeItems;
    QRect m_offsetRow, m_minus, m_offsetText, m_plus, m_bilingualRect;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        for (std::size_t i = 0; i < kSizeKeys.size(); ++i)
            if (m_sizeItems[i].contains(at)) return chooseSize(m_slice, kSizeKeys[i]);
        // The absolute offset is sent, not the step: from 100 ms, minus asks for 50 and plus for
        // 150.
        if (m_minus.contains(at))
            return videoManager().handleSetSubtitleTimeOffset(m_slice.subtitleTimeOffset - kOffsetStepMs);
        if (m_plus.contains(at))
            return videoManager().handleSetSubtitleTimeOffset(m_slice.subtitleTimeOffset + kOffsetStepMs);
        // Asks for the opposite of the slice's value; nothing here waits for the result.
        if (m_bilingualRect.contains(at))
            toolkit::detach(store().dispatch(changeBilingualSubtitle(!bilingualOn())));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont small = pixelTextFont(12);
        painter.setFont(small);
        painter.setPen(Qt::white);
        painter.drawText(QRect(kSettingsInset, kLabelTop, kWidth - 2 * kSettingsInset, m_labelHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("字体大小"));
        for (std::size_t i = 0; i < kSizeKeys.size(); ++i) {
            const bool chosen = m_slice.subtitleFontSize == kSizeKeys[i];
            QPainterPath path;
            path.addRoundedRect(QRectF(m_sizeItems[i]), kSizeItemRadius, kSizeItemRadius);
            painter.fillPath(path, chosen ? QColor(Qt::white) : QColor::fromRgba(kUnselectedFill));
            painter.setPen(chosen ? QColor::fromRgba(kSelectedText) : QColor(Qt::white));
            const QPoint textAt = m_sizeItems[i].topLeft() + QPoint(kSizeTextLeft, kSizeTextTop);
            painter.drawText(QRect(textAt, m_sizeItems[i].bottomRight()), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromUtf8(kSizeTexts[i]));
        }
        painter.setPen(Qt::white);
        painter.drawText(m_offsetRow, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("时间偏移"));
        auto& icons = toolkit::IconCache::instance();
        icons.paint(painter, QRectF(m_minus),
                    assetResource(QStringLiteral("assets/images/video_player/video_play_minus.png")));
        icons.paint(painter, QRectF(m_plus),
                    assetResource(QStringLiteral("assets/images/video_player/video_play_plus.png")));
        painter.setFont(pixelTextFont(14));
        painter.drawText(m_offsetText, Qt::AlignCenter, offsetText(m_slice.subtitleTimeOffset));
        if (m_bilingual) {
            // The offset text switched the font to 14 px, so the small one is set again.
            painter.setFont(small);
            painter.drawText(m_bilingualRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             bilingualLabel());
        }
    }
};

// The cast for m_body relies on body() returning the Body handed to the base just before. The Body
// settles its height in its own constructor, so the page's fixed height can be derived from it at
// once.
SubtitleSettingsWidget::SubtitleSettingsWidget(const VideoSubtitleState& slice, std::function<void()> onBack,
                                               QWidget* parent)
    : SubPanelContainer(QStringLiteral("字幕设置"), std::move(onBack), kWidth, new Body(slice), true, parent),
      m_body(static_cast<Body*>(body())) {
    setFixedHeight(kHeaderHeight + kDividerHeight + m_body->height());
}

// A negative number brings its own sign, so just zero and above get a plus: 50 gives "+0.05s",
// -1250 gives "-1.25s".
QString SubtitleSettingsWidget::offsetText(std::int64_t offsetMs) {
    const QString number = QString::number(static_cast<double>(offsetMs) / 1000.0, 'f', 2);
    return (offsetMs >= 0 ? QStringLiteral("+") : QString()) + number + QStringLiteral("s");
}

bool SubtitleSettingsWidget::showsBilingualSwitch(const VideoSubtitleState& slice) {
    return AISubtitleCMS::bilingualEnable() && slice.isTranslateSelected();
}

// Throws std::out_of_range for an index of 4 or more.
QRect SubtitleSettingsWidget::sizeItemRect(std::size_t index) const {
    return m_body->m_sizeItems.at(index).translated(m_body->pos());
}
QRect SubtitleSettingsWidget::minusRect() const {
    return m_body->m_minus.translated(m_body->pos());
}
QRect SubtitleSettingsWidget::plusRect() const {
    return m_body->m_plus.translated(m_body->pos());
}
QRect SubtitleSettingsWidget::offsetTextRect() const {
    return m_body->m_offsetText.translated(m_body->pos());
}
QRect SubtitleSettingsWidget::bilingualRect() const {
    return m_body->m_bilingualRect.isEmpty() ? QRect() : m_body->m_bilingualRect.translated(m_body->pos());
}
QString SubtitleSettingsWidget::bilingualLabel() const {
    return m_body->bilingualLabel();
}

}  // namespace pelk
