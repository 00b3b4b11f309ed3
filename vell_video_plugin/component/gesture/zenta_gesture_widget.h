#pragma once

#include <QLabel>
#include <QPointer>
#include <optional>

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/gesture/video_gesture_wrapper.h"

namespace vell {

enum class SlideType { progress = 0, brightness = 1, volume = 2 };

// The gesture layer of the full-screen tree: its child views are the area its drags
// act on; a hint box in the middle shows the value while a drag runs, and a horizontal
// drag seeks the player where it ends.
class ZentaGestureWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    ZentaGestureWidget();

    VideoGestureWrapper* wrapper() const { return m_wrapper; }
    bool hintVisible() const { return m_hintVisible; }
    std::optional<SlideType> slideType() const { return m_slideType; }
    std::optional<std::int64_t> seekTarget() const { return m_seekTarget; }
    QString hintText() const;
    // The picture the hint shows; empty when none.
    QString hintIcon() const;
    // The fill of the hint's bar, 0 … 1.
    double hintFill() const;
    QWidget* hintBox() const { return m_box; }

protected:
    QWidget* buildContent() override;
    void onRebuild() override;

private:
    class Bar;
    void reset();
    std::int64_t durationSeconds() const;
    std::int64_t progressTarget() const;

    QPointer<VideoGestureWrapper> m_wrapper;
    double m_progress = 0.0;
    double m_brightness = 0.0;
    double m_volume = 0.0;
    std::optional<SlideType> m_slideType;
    bool m_hintVisible = false;
    bool m_active = true;
    std::optional<std::int64_t> m_seekTarget;

    QPointer<QWidget> m_box;
    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_text;
    QPointer<QWidget> m_bar;
};

}  // namespace vell
