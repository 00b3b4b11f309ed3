#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/store/effects/video_user_setting_manager.h"
#include "toolkit/async/task.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/ui/overlay_host.h"

namespace toolkit {
class ContinuousSlider;
class HoverArea;
}  // namespace toolkit

namespace pelk {

class AiSummarySlider;
class ExposureWidget;
class NoteTimeBlocksSlider;
class PlayTime;
class SliderPreviewBox;

// The seek bar of the video window with the position and duration texts either side.
// It follows progress, seek notices and the buffered range, shows the hovered time (or
// the frame there) above the pointer, and seeks when a click or a drag ends. With the
// chapter marks setting on and chapters known, the sectioned bar stands in for the
// plain one; with the note marks setting on, the note marks lie over it.
class VideoSliders : public QWidget,
                     public VideoManagerEventObserver,
                     public VideoUserSettingManagerObersver {
    Q_OBJECT
public:
    static constexpr int kInset = 58;
    static constexpr int kTopMargin = 8;
    static constexpr int kHeight = 29;
    static constexpr int kSliderHeight = 20;
    // The preview's bottom edge above the bar's bottom edge.
    static constexpr int kPreviewLift = 38;

    // `onDragChanged` hears true while a drag moves the thumb and false when it ends.
    explicit VideoSliders(std::function<void(bool)> onDragChanged, QWidget* parent = nullptr);
    ~VideoSliders() override;

    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override;
    void onVideoUserSettingManagerSettingChange(const VideoUserSetting& setting) override;

    // Where a preview box whose left edge would be `left` goes, between `min` and `max`.
    static double boundary(double left, double min, double max);

    // The state, for tests and the views over it.
    double positionValue() const { return m_positionValue; }
    double shownValue() const;
    double bufferFraction() const { return m_bufferFraction; }
    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_drag.isDrag; }
    double previewLeft() const { return m_left; }
    std::int64_t hoverTime() const { return m_hoverTime; }
    bool controlsVisible() const { return m_controlsVisible; }
    bool showsSections() const;
    toolkit::ContinuousSlider* slider() const { return m_slider; }
    PlayTime* playTime() const { return m_playTime; }
    // None while the controls are hidden.
    SliderPreviewBox* previewBox() const;
    AiSummarySlider* sectionSlider() const { return m_sectionSlider; }
    NoteTimeBlocksSlider* noteMarks() const { return m_noteMarks; }
    // The buffered strip in the bar's coordinates.
    QRectF bufferRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct DragRecord {
        bool isDrag = false;
        double value = 0;
    };

    [[nodiscard]] toolkit::Task<void> readSetting();
    void onBuffer(const std::any& argument);
    void onHover(QPointF at);
    void onDrag(double value);
    void onDragEnd(double value);
    void setSectionedDrag(bool dragging);
    // Measures the slider and the preview box; false when either is not laid out.
    bool measure(double& sliderWidth, double& previewWidth) const;
    void rebuild();
    void syncPreview();

    std::function<void(bool)> m_onDragChanged;
    double m_positionValue = 0.0;
    bool m_hovering = false;
    DragRecord m_drag;
    double m_left = 0.0;
    std::int64_t m_hoverTime = 0;
    double m_bufferFraction = 0.0;
    bool m_sectionedDrag = false;
    bool m_showSections = false;
    bool m_showNoteMarks = false;
    bool m_controlsVisible = true;
    std::optional<VMSectionSummary> m_sections;

    PlayTime* m_playTime;
    toolkit::ContinuousSlider* m_slider;
    toolkit::HoverArea* m_hover;
    ExposureWidget* m_sectionExposure;
    AiSummarySlider* m_sectionSlider;
    NoteTimeBlocksSlider* m_noteMarks;
    toolkit::OverlayEntry m_preview;
    QRectF m_paintedBuffer;
    EventBus::Registration m_bufferRegistration;
    toolkit::StoreConnector<bool> m_hoverOff{this};
    toolkit::StoreConnector<std::optional<VMSectionSummary>> m_sectionModel{this};
};

}  // namespace pelk
