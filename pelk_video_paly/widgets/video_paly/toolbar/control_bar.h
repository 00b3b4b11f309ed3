#pragma once

#include <QWidget>
#include <array>

namespace pelk {

class FullScreen;
class PlayIcon;

// The places of the button row that other controls fill, in the row's order.
enum class ControlBarPlace {
    PlayNextIcon,
    AiEntry,
    Subtitle,
    AudioTrack,
    SeriesEntry,
    Speed,
    ResolutionEntry,
    SettingEntry,
    Volume,
};

// The button row under the progress bar: play and next on the left, the choices on
// the right, the subtitle, sound track and series entries only when the row is wide. A
// place without a view takes no width.
class ControlBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowMaxWidth = 564;
    static constexpr int kLeftMargin = 4;
    static constexpr int kTopMargin = 3;
    static constexpr int kRowHeight = 40;
    static constexpr int kHeight = kTopMargin + kRowHeight;

    explicit ControlBar(QWidget* parent = nullptr);

    // Puts `view` in `place` (the bar owns it), replacing what was there.
    void setView(ControlBarPlace place, QWidget* view);
    QWidget* view(ControlBarPlace place) const { return m_places[static_cast<std::size_t>(place)]; }
    PlayIcon* playIcon() const { return m_playIcon; }
    FullScreen* fullScreen() const { return m_fullScreen; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A control that appears, goes or changes its width asks for the row again.
    bool event(QEvent* event) override;

private:
    static constexpr std::size_t kPlaceCount = static_cast<std::size_t>(ControlBarPlace::Volume) + 1;

    void relayout();

    PlayIcon* m_playIcon;
    FullScreen* m_fullScreen;
    std::array<QWidget*, kPlaceCount> m_places{};
    bool m_wide = true;
};

}  // namespace pelk
