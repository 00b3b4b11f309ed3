/*
 * Builds the two track panels: the main one with the embedded tracks and the entries below them,
 * and the one listing external tracks. Both make their track rows through trackRow and scroll them
 * in a SubtitleScroll whose height is set after its rows are added. Clicks go out through the
 * callbacks in the actions; the panels change no subtitle state. With a negative shownIndex no
 * track is highlighted, and the main panel has no settings or close entry.
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_track_panels.h"

#include <QVBoxLayout>

#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"

namespace pelk {
namespace {

QWidget* trackRow(const SubtitleInfoPtr& track, int width, std::int64_t shownIndex,
                  const SubtitleTrackPanelActions& actions) {
    const bool selected = shownIndex >= 0 && track->index == shownIndex;
    auto onTrack = actions.onTrack;
    // The lambda owns copies of the callback and the track, so the row does not depend on the
    // slice or the actions living on. onTrack must be set, as calling an empty std::function
    // throws.
    return new SubtitleListArrowItem(QString::fromStdString(track->displayName()), width, selected,
                                     std::nullopt, false, [onTrack, track] { onTrack(track); });
}

}  // namespace

// Keeps room for entries below the list: with an external entry and a track showing, 38 + 76 = 114
// px are taken off. The result can be negative in a low window; the constructor raises it to 0.
int SubtitleMainPanel::listMaxHeight(int windowHeight, bool hasExtenal, bool showing) {
    return std::min(kListMaxHeight, windowHeight - kListWindowMargin) -
           (hasExtenal ? SubtitleRow::kHeight : 0) - (showing ? 2 * SubtitleRow::kHeight : 0);
}

SubtitleMainPanel::SubtitleMainPanel(const VideoSubtitleState& slice, std::int64_t shownIndex,
                                     int windowHeight, const SubtitleTrackPanelActions& actions,
                                     QWidget* parent)
    : FrostedGlass(kRadius, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kBottomPadding);
    column->setSpacing(0);
    const bool showing = shownIndex >= 0;
    if (slice.hasInlineSubtitle()) {
        m_list = new SubtitleScroll(kTrackRowWidth, 0);
        for (const auto& track : *slice.inlineSubtitleList)
            m_list->addRow(trackRow(track, kTrackRowWidth, shownIndex, actions));
        const int rows = SubtitleRow::kHeight * m_list->rowCount();
        m_list->setBoxHeight(
            std::max(0, std::min(rows, listMaxHeight(windowHeight, slice.hasExtenalSubtitle(), showing))));
        column->addWidget(m_list);
    }
    const auto entry = [&](const char* title, std::optional<QString> label, bool arrow,
                           std::function<void()> onTap) {
        auto* row = new SubtitleListArrowItem(QString::fromUtf8(title), kEntryRowWidth, false,
                                              std::move(label), arrow, std::move(onTap));
        row->setObjectName(QString::fromUtf8(title));
        column->addWidget(row);
    };
    if (slice.aiSubtitleData) {
        entry("AI字幕", QString::fromStdString(slice.aiSubtitleData->displayLabel(slice.subtitleIndex)), true,
              actions.onAI);
    }
    if (slice.hasExtenalSubtitle()) entry("外挂字幕", std::nullopt, true, actions.onExtenal);
    if (showing) {
        entry("字幕设置", std::nullopt, true, actions.onSettings);
        entry("关闭字幕", std::nullopt, false, actions.onClose);
    }
    // Taken last, once all rows are in the column.
    setFixedSize(kWidth, column->sizeHint().height());
}

// Works because the layout makes the rows direct children of the panel and each entry carries its
// title as object name. Null when the entry was not added.
QWidget* SubtitleMainPanel::entry(const QString& title) const {
    return findChild<QWidget*>(title, Qt::FindDirectChildrenOnly);
}

// Ten rows want 380 px plus padding and are cut to 304; in a 400 px window they are cut to 400 -
// 204 = 196.
int SubtitleExtenalPanel::listHeight(int windowHeight, std::size_t count) {
    const int rows = SubtitleRow::kHeight * static_cast<int>(count) + 2 * kPadding;
    return std::max(0, std::min(rows, std::min(304, windowHeight - 204)));
}

SubtitleExtenalPanel::SubtitleExtenalPanel(const VideoSubtitleState& slice, std::int64_t shownIndex,
                                           int windowHeight, const SubtitleTrackPanelActions& actions)
    : SubtitleExtenalPanel(new SubtitleScroll(kWidth, kPadding), slice, shownIndex, windowHeight, actions) {}

SubtitleExtenalPanel::SubtitleExtenalPanel(SubtitleScroll* list, const VideoSubtitleState& slice,
                                           std::int64_t shownIndex, int windowHeight,
                                           const SubtitleTrackPanelActions& actions)
    : SubPanelContainer(QStringLiteral("外挂字幕"), actions.onBack, kWidth, list, true), m_list(list) {
    // A missing list counts as zero rows, which leaves the box no more than its padding.
    const std::size_t count = slice.extenalSubtitleList ? slice.extenalSubtitleList->size() : 0;
    if (slice.extenalSubtitleList) {
        for (const auto& track : *slice.extenalSubtitleList)
            m_list->addRow(trackRow(track, kRowWidth, shownIndex, actions));
    }
    m_list->setBoxHeight(listHeight(windowHeight, count));
    setFixedHeight(kHeaderHeight + kDividerHeight + m_list->height());
}

}  // namespace pelk
