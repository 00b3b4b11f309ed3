/*
 * Keeps the seek bar's state in a few fields: event handlers store positions, drags, hovers and
 * buffer ends there, and rebuild pushes them to the child widgets, the buffered strip and the
 * preview overlay. Positions and slider values are percentages from 0 to 100, while the buffer is
 * a fraction of the duration. Hover and drag on the plain bar centre the preview on the pointer,
 * so they need the overlay that syncPreview creates. The end of a drag seeks the video and takes
 * the released value as the position at once.
 */
#include "pelk_video_paly/component/slider/video_sliders.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/note/widgets/note_time_blocks_slider.h"
#include "pelk_video_paly/biz/preview_thumbnail/preview_thumbnail_cms.h"
#include "pelk_video_paly/biz/series/exposure_widget.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/slider/ai_summary_slider.h"
#include "pelk_video_paly/component/slider/full_width_track_shape.h"
#include "pelk_video_paly/component/slider/slider_preview_box.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/engine_event_data.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/play_time.h"
#include "toolkit/core/singletons.h"
#include "toolkit/ui/continuous_slider.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {
namespace {

constexpr qreal kTrackHeight = 4;
constexpr qreal kHoveredTrackHeight = 8;
constexpr qreal kThumbRadius = 10;
constexpr qreal kOverlayRadius = 8;
const QColor kBufferColour(255, 255, 255, 56);  // white at 22 %

// The idle thumb has radius 0, so it shows only in the hovered look, which also doubles the track
// height from 4 to 8.
toolkit::SliderStyle sliderStyle() {
    toolkit::SliderLook idle;
    idle.trackHeight = kTrackHeight;
    idle.thumbRadius = 0;
    idle.overlayRadius = kOverlayRadius;
    idle.inactive = QColor(255, 255, 255, 51);  // white at 20 %
    toolkit::SliderLook hovered = idle;
    hovered.trackHeight = kHoveredTrackHeight;
    hovered.thumbRadius = kThumbRadius;
    return {idle, hovered, hovered};
}

// Whole seconds of the engine's duration: 0 before a player exists.
std::int64_t engineDuration() {
    return vell::inMilliseconds(kestelController().getDuration()) / 1000;
}

std::int64_t videoDuration() {
    return static_cast<std::int64_t>(videoManager().duration());
}

// A missing frame count reads as 0, and without frames the preview falls back to the time label.
bool enablePreview() {
    const auto& play = videoManager().rawVideoData;
    return PreviewThumbnailCMS::enable() && play && play->seekPreviewData &&
           play->seekPreviewData->totalFrameCount.value_or(0) > 0;
}

bool hasChapters(const std::optional<VMSectionSummary>& vm) {
    return vm && vm->model && vm->model->taskStatus == AITaskStatus::success && !vm->model->data.empty();
}

}  // namespace

// The initialisers rely on the fields' declaration order: the hover area is given the slider and
// the section slider is given the exposure widget, so each must be declared after what it takes.
VideoSliders::VideoSliders(std::function<void(bool)> onDragChanged, QWidget* parent)
    : QWidget(parent),
      m_onDragChanged(std::move(onDragChanged)),
      m_playTime(new PlayTime(this)),
      m_slider(new toolkit::ContinuousSlider(Qt::Horizontal, this)),
      m_hover(new toolkit::HoverArea(m_slider)),
      m_sectionExposure(new ExposureWidget(
          [] { videoStat().report(AISummaryStat::expoPreviewAiSection(), videoManager().statBizArgs()); },
          nullptr, this)),
      m_sectionSlider(new AiSummarySlider(m_sectionExposure)),
      m_noteMarks(new NoteTimeBlocksSlider(this)) {
    setFixedHeight(kHeight);
    m_sectionExposure->setChild(m_sectionSlider);
    m_sectionExposure->hide();
    m_noteMarks->hide();
    m_noteMarks->followPointerOn(m_slider);
    m_noteMarks->followPointerOn(m_sectionSlider);
    m_slider->setRange(0, 100);
    m_slider->setStyle(sliderStyle());
    m_slider->setCursor(Qt::PointingHandCursor);
    m_slider->onChanged([this](double v) { onDrag(v); });
    m_slider->onChangeEnd([this](double v) { onDragEnd(v); });
    m_hover->onMove([this](QPointF at) { onHover(at); });
    m_hover->onEnter([this](QPointF) {
        m_hovering = true;
        rebuild();
    });
    m_hover->onLeave([this] {
        m_slider->clearFocus();
        m_hovering = false;
        rebuild();
    });
    m_sectionSlider->onDragChanged([this](bool dragging) {
        setSectionedDrag(dragging);
        if (m_onDragChanged) m_onDragChanged(dragging);
    });
    // The flag is cleared after onDragEnd, so progress and seek notices stay ignored until the
    // released value has become the position.
    m_sectionSlider->onChangeEnd([this](double v) {
        onDragEnd(v);
        setSectionedDrag(false);
        if (m_onDragChanged) m_onDragChanged(false);
    });

    auto& manager = videoManager();
    manager.addObserver(this);
    if (manager.settingManager) {
        manager.settingManager->addObserver(this);
        toolkit::detach(readSetting());
    }
    QPointer<VideoSliders> self(this);
    // The handler holds a QPointer instead of a bare this, so a call that comes after the bar is
    // destroyed does nothing.
    m_bufferRegistration = eventBus().on("onBufferUpdate", [self](const std::any& argument) {
        if (self) self->onBuffer(argument);
    });
    // Seeds the bar from the manager, so one created in mid-video does not wait at 0 for the next
    // notice. The manager's seconds become milliseconds here because the observer method takes
    // those.
    onDidUpdateProgress(static_cast<std::int64_t>(manager.playPos() * 1000),
                        static_cast<std::int64_t>(manager.duration() * 1000));

    m_sectionModel.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmSectionSummary; },
        [this](const std::optional<VMSectionSummary>& vm) {
            m_sections = vm;
            rebuild();
        });
    m_hoverOff.connect(
        store(), [](const AppState& state) { return state.video.hoverOff; },
        [this](const bool& hoverOff) {
            m_controlsVisible = !hoverOff;
            rebuild();
        },
        toolkit::Rebuild::always);
}

VideoSliders::~VideoSliders() {
    // The preview box was handed to the overlay host and is no child of this widget, so it is
    // removed explicitly.
    m_preview.remove();
    auto& manager = videoManager();
    manager.removeObserver(this);
    if (manager.settingManager) manager.settingManager->removeObserver(this);
    if (toolkit::Singleton<EventBus>::exists()) eventBus().remove(m_bufferRegistration);
}

toolkit::Task<void> VideoSliders::readSetting() {
    // The bar can be destroyed while the coroutine waits for the settings, so self is checked
    // before any field is touched.
    QPointer<VideoSliders> self(this);
    const auto setting = co_await videoManager().settingManager->setting();
    if (!self || !setting) co_return;
    m_showSections = setting->enableShowSliderSection;
    m_showNoteMarks = setting->enableShowSliderNoteMark;
    rebuild();
}

void VideoSliders::onVideoUserSettingManagerSettingChange(const VideoUserSetting& setting) {
    if (setting.enableShowSliderSection == m_showSections &&
        setting.enableShowSliderNoteMark == m_showNoteMarks)
        return;
    m_showSections = setting.enableShowSliderSection;
    m_showNoteMarks = setting.enableShowSliderNoteMark;
    rebuild();
}

// The limits are compared with the rounded edge, but a value between them is returned unrounded.
// With limits -58 and 458, 457.6 rounds to 458 and snaps there, while 100.4 comes back as 100.4.
double VideoSliders::boundary(double left, double min, double max) {
    const double rounded = std::round(left);
    if (rounded <= min) return min;
    if (rounded >= max) return max;
    return left;
}

double VideoSliders::shownValue() const {
    return m_drag.isDrag ? m_drag.value : m_positionValue;
}

bool VideoSliders::showsSections() const {
    return m_showSections && hasChapters(m_sections);
}

SliderPreviewBox* VideoSliders::previewBox() const {
    return static_cast<SliderPreviewBox*>(m_preview.content());
}

// Both times are cut to whole seconds before dividing, so the thumb moves in steps of a second:
// 90500 of 600000 ms gives 90 / 600, or 15 percent. A duration under one second gives 0 instead of
// a division by zero.
void VideoSliders::onDidUpdateProgress(std::int64_t position, std::int64_t duration) {
    if (m_sectionedDrag) return;
    const std::int64_t p = position / 1000;
    const std::int64_t d = duration / 1000;
    m_positionValue = p < 0 || d < 1 ? 0.0 : static_cast<double>(p) / static_cast<double>(d) * 100.0;
    // With the controls hidden the position is still stored; the rebuild that runs when they
    // return shows it.
    if (m_controlsVisible) rebuild();
}

// Moves the thumb to the target as soon as a seek is announced, without waiting for progress to
// reach it.
void VideoSliders::onWillSeekPos(int seconds, std::optional<SeekFrom>) {
    if (m_sectionedDrag) return;
    const std::int64_t d = videoDuration();
    m_positionValue =
        seconds < 0 || d < 1 ? 0.0 : static_cast<double>(seconds) / static_cast<double>(d) * 100.0;
    rebuild();
}

// Only the end of the first range counts. A range list of [[0, 90000]] in a 600 s video gives 90 /
// 600 = 0.15, and an empty or misshapen list gives 0, which clears the strip.
void VideoSliders::onBuffer(const std::any& argument) {
    const auto event = engineEventData(argument);
    if (!event) return;
    const Json& ranges = engineEventValue(*event, "bufferRange");
    std::int64_t end = 0;
    if (ranges.is_array() && !ranges.empty() && ranges[0].is_array() && ranges[0].size() > 1 &&
        ranges[0][1].is_number()) {
        end = ranges[0][1].get<std::int64_t>() / 1000;
    }
    const std::int64_t d = videoDuration();
    m_bufferFraction = d >= 1 ? static_cast<double>(end) / static_cast<double>(d) : 0.0;
    if (m_controlsVisible) rebuild();
}

bool VideoSliders::measure(double& sliderWidth, double& previewWidth) const {
    const SliderPreviewBox* box = previewBox();
    if (m_slider->width() <= 0 || !box || box->width() <= 0) return false;
    sliderWidth = m_slider->width();
    previewWidth = box->width();
    return true;
}

void VideoSliders::onHover(QPointF at) {
    double w = 0;
    double pw = 0;
    if (!measure(w, pw)) return;
    const double roundedWidth = std::round(w);
    // A bar without width has no time under the pointer.
    if (roundedWidth <= 0) return;
    m_hoverTime = static_cast<std::int64_t>(at.x() / roundedWidth * static_cast<double>(engineDuration()));
    // The box is centred on the pointer but may reach past the bar by kInset on either side. On a
    // bar 600 wide with a 200 wide preview, a pointer at 150 gives 50, and the limits are -58 and
    // 458.
    m_left = boundary(at.x() - pw / 2, -kInset, w + kInset - pw);
    rebuild();
}

void VideoSliders::onDrag(double value) {
    m_slider->clearFocus();
    double w = 0;
    double pw = 0;
    if (!measure(w, pw)) return;
    // The slider reports a percentage, so it is turned back into pixels first: 25 on a bar 600
    // wide puts the centre at 150.
    m_left = boundary(value * w / 100 - pw / 2, -kInset, w + kInset - pw);
    m_hoverTime = static_cast<std::int64_t>(static_cast<double>(videoDuration()) * value / 100);
    if (m_onDragChanged) m_onDragChanged(true);
    // While isDrag is set, shownValue returns this value, so progress notices can update the
    // position without pulling the thumb away from the pointer.
    m_drag = {true, value};
    // A drag can leave the bar and clear the hover flag; setting it again keeps the thumb and the
    // preview visible.
    m_hovering = true;
    rebuild();
}

void VideoSliders::onDragEnd(double value) {
    // The target is cut to a whole second: 33.4 percent of 600 s is 200.4 and seeks to 200.
    const int seconds = static_cast<int>(static_cast<double>(engineDuration()) * value / 100);
    videoManager().seekTo(seconds, SeekFrom::sliderbar);
    if (m_onDragChanged) m_onDragChanged(false);
    m_drag = {false, value};
    // With the drag over, shownValue reads this field again; without the released value here the
    // thumb could jump back until the next progress notice.
    m_positionValue = value;
    rebuild();
    bridge4app().click("play_seek", Json{{"c", "function"}, {"d", "seek"}});
}

void VideoSliders::setSectionedDrag(bool dragging) {
    m_sectionedDrag = dragging;
}

// Uses the slider's geometry in this widget, since the strip is painted here and not by the
// slider. The fraction is clamped because the reported end may exceed the known duration; 0.15 of
// a track 600 wide gives 90.
QRectF VideoSliders::bufferRect() const {
    const qreal h = m_hovering ? kHoveredTrackHeight : kTrackHeight;
    const QRectF track = FullWidthTrackShape::trackRect(QRectF(m_slider->geometry()), h);
    const double fraction = std::clamp(m_bufferFraction, 0.0, 1.0);
    return {track.left(), track.top(), track.width() * fraction, h};
}

// Every change of state ends up here, so it must stay cheap and safe to repeat. The section slider
// is given the plain position, not shownValue, because its drags never fill m_drag.
void VideoSliders::rebuild() {
    const bool sections = showsSections();
    m_slider->setVisible(!sections);
    m_sectionExposure->setVisible(sections);
    m_noteMarks->setVisible(m_showNoteMarks);
    if (sections) {
        m_sectionSlider->setValue(m_positionValue);
        m_sectionSlider->setBufferValue(m_bufferFraction);
    } else {
        m_slider->setHoverOverride(m_hovering);
        m_slider->setValue(shownValue());
    }
    const QRectF buffer = sections ? QRectF() : bufferRect();
    // The strip is repainted only when its rectangle changes, which spares a repaint on most
    // progress notices. Under the sectioned bar the rectangle is empty and paintEvent draws
    // nothing.
    if (buffer != m_paintedBuffer) {
        m_paintedBuffer = buffer;
        update();
    }
    syncPreview();
}

void VideoSliders::syncPreview() {
    // The preview exists only over the plain bar while the controls show.
    if (!m_controlsVisible || showsSections() || !isVisible()) {
        m_preview.remove();
        return;
    }
    const bool thumbnail = enablePreview();
    // A box is built with or without a thumbnail for good, so when the video's preview data comes
    // or goes the box is replaced.
    if (!m_preview || previewBox()->hasThumbnail() != thumbnail) {
        m_preview.remove();
        auto* box = new SliderPreviewBox(thumbnail);
        QPointer<VideoSliders> self(this);
        m_preview = toolkit::OverlayHost::of(this).insert(
            box,
            [self, box](const QSize&, const QRect& anchor) {
                const QSize size = box->sizeHint();
                const int left = self ? static_cast<int>(std::lround(self->m_left)) : 0;
                // QRect::bottom() is one less than the true edge, hence the added 1. An anchor
                // with top 100 and height 20 has its edge at 120; the lift of 38 puts the box's
                // bottom at 82, and a 30 high label starts at 52.
                return QRect(anchor.left() + left, anchor.bottom() + 1 - kPreviewLift - size.height(),
                             size.width(), size.height());
            },
            {.anchor = m_slider, .passThrough = true});
    }
    SliderPreviewBox* box = previewBox();
    if (!box) return;
    // The time goes first because it can change the label's width, which relayout then reads
    // through sizeHint.
    box->setTime(m_hoverTime);
    box->setShown(m_hovering);
    m_preview.relayout();
}

void VideoSliders::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int inner = std::max(0, width() - 2 * kInset);
    // Both bars and the note marks are centred on the middle line of the time texts, so switching
    // bars does not shift the track vertically.
    const int centre = kTopMargin + PlayTime::kHeight / 2;
    m_playTime->setGeometry(0, kTopMargin, width(), PlayTime::kHeight);
    m_slider->setGeometry(kInset, centre - kSliderHeight / 2, inner, kSliderHeight);
    m_sectionExposure->setGeometry(kInset, centre - AiSummarySlider::kHeight / 2, inner,
                                   AiSummarySlider::kHeight);
    m_noteMarks->setGeometry(kInset, centre - kSliderHeight / 2, inner, kSliderHeight);
    rebuild();
}

// Qt paints a parent before its children, so the strip lies beneath the slider's own drawing.
void VideoSliders::paintEvent(QPaintEvent*) {
    if (m_paintedBuffer.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_paintedBuffer.height() / 2;
    QPainterPath strip;
    strip.addRoundedRect(m_paintedBuffer, radius, radius);
    painter.fillPath(strip, kBufferColour);
}

}  // namespace pelk
