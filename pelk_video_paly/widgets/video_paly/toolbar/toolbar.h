#pragma once

#include <QWidget>

#include "toolkit/store/store_connector.h"
#include "toolkit/ui/tween.h"

class QGraphicsOpacityEffect;

namespace pelk {

class ControlBar;
class VideoSliders;

// The control bar: a 72 px strip at the bottom of the video area holding the progress
// bar over the button row. It fades with the controls but keeps taking the pointer
// while transparent. Only the strip is a widget, so the video keeps its clicks around
// it; the hover previews go on the window's overlay host.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 600;
    static constexpr int kMaxWidth = 998;
    static constexpr int kHeight = 72;
    static constexpr int kBottomPadding = 10;
    static constexpr int kSidePadding = 10;
    static constexpr int kCornerRadius = 12;
    static constexpr std::int64_t kFadeMs = 300;

    explicit Toolbar(QWidget* parent = nullptr);

    // The strip's rectangle in a video area (both in the parent's coordinates).
    static QRect geometryIn(const QRect& area);
    void placeIn(const QRect& area) { setGeometry(geometryIn(area)); }

    ControlBar* controlBar() const { return m_controlBar; }
    VideoSliders* sliders() const { return m_sliders; }
    bool isDragging() const { return m_dragging; }
    double opacity() const { return m_fade.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDragging(bool dragging);
    void applyOpacity(double opacity);

    QGraphicsOpacityEffect* m_effect;
    VideoSliders* m_sliders;
    ControlBar* m_controlBar;
    bool m_dragging = false;
    toolkit::Tween m_fade;
    toolkit::StoreConnector<bool> m_hoverOff{this};
};

}  // namespace pelk
