#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/biz/subtitle/widgets/sub_panel_container.h"
#include "pelk_video_paly/component/frosted_glass.h"

namespace pelk {

class SubtitleScroll;

// What the first level and the external file list call back.
struct SubtitleTrackPanelActions {
    std::function<void(const SubtitleInfoPtr&)> onTrack;
    std::function<void()> onAI;
    std::function<void()> onExtenal;
    std::function<void()> onSettings;
    std::function<void()> onClose;
    std::function<void()> onBack;
};

// The first level of the subtitle pop-up: the embedded tracks, then the entries to the
// AI subtitles, the external files, the settings and closing the subtitle.
class SubtitleMainPanel : public FrostedGlass {
    Q_OBJECT
public:
    static constexpr int kWidth = 186;
    static constexpr int kPadding = 6;
    static constexpr int kBottomPadding = 3;
    static constexpr double kRadius = 14;
    static constexpr int kTrackRowWidth = 148;
    static constexpr int kEntryRowWidth = 174;
    static constexpr int kListMaxHeight = 304;
    static constexpr int kListWindowMargin = 140;

    // `shownIndex`: the track the pop-up takes as shown (-1 right after closing).
    SubtitleMainPanel(const VideoSubtitleState& slice, std::int64_t shownIndex, int windowHeight,
                      const SubtitleTrackPanelActions& actions, QWidget* parent = nullptr);

    static int listMaxHeight(int windowHeight, bool hasExtenal, bool showing);
    // The embedded tracks, null without any.
    SubtitleScroll* trackList() const { return m_list; }
    // The entry rows below the list, by title.
    QWidget* entry(const QString& title) const;

private:
    SubtitleScroll* m_list = nullptr;
};

// The list of the folder's subtitle files, scrolling within the window; the pop-up
// asks for the next page when it reaches the end.
class SubtitleExtenalPanel : public SubPanelContainer {
    Q_OBJECT
public:
    static constexpr int kWidth = 238;
    static constexpr int kRowWidth = 226;
    static constexpr int kPadding = 6;

    SubtitleExtenalPanel(const VideoSubtitleState& slice, std::int64_t shownIndex, int windowHeight,
                         const SubtitleTrackPanelActions& actions);

    static int listHeight(int windowHeight, std::size_t count);
    SubtitleScroll* list() const { return m_list; }

private:
    SubtitleExtenalPanel(SubtitleScroll* list, const VideoSubtitleState& slice, std::int64_t shownIndex,
                         int windowHeight, const SubtitleTrackPanelActions& actions);

    SubtitleScroll* m_list;
};

}  // namespace pelk
