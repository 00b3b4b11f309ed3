#pragma once

#include <array>
#include <functional>
#include <string>

#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/biz/subtitle/widgets/sub_panel_container.h"

namespace pelk {

// The subtitle settings level of the subtitle pop-up: the four text sizes, the time
// offset in steps of 50 ms and, for a translated AI subtitle, the bilingual switch. It
// keeps nothing of its own: the pop-up builds it again from each new slice.
class SubtitleSettingsWidget : public SubPanelContainer {
    Q_OBJECT
public:
    static constexpr int kWidth = 238;
    static constexpr std::int64_t kOffsetStepMs = 50;
    static constexpr std::array<const char*, 4> kSizeKeys{"small", "default", "middle", "large"};

    SubtitleSettingsWidget(const VideoSubtitleState& slice, std::function<void()> onBack,
                           QWidget* parent = nullptr);

    // "+0.00s", "-0.15s": the offset in seconds with two decimals.
    static QString offsetText(std::int64_t offsetMs);
    static bool showsBilingualSwitch(const VideoSubtitleState& slice);

    // Places in this widget, for a reader of the page.
    QRect sizeItemRect(std::size_t index) const;
    QRect minusRect() const;
    QRect plusRect() const;
    QRect offsetTextRect() const;
    // Empty when the switch is hidden.
    QRect bilingualRect() const;
    QString bilingualLabel() const;

private:
    class Body;
    Body* m_body;
};

}  // namespace pelk
