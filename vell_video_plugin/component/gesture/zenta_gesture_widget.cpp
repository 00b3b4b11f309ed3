/*
 * Shows a hint box while a drag changes progress, brightness or volume, and seeks the player when
 * a horizontal drag ends. VideoGestureWrapper does the recognition; its callbacks here store the
 * value and the slide type and then call onRebuild, which fills the box from that state. Start
 * callbacks set m_active and reset clears it, so values that come in after a drag has ended are
 * ignored.
 */
#include "vell_video_plugin/component/gesture/zenta_gesture_widget.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "toolkit/ui/icon_cache.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/core/media_geometry.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

// The hint's linear bar.
class ZentaGestureWidget::Bar : public QWidget {
public:
    explicit Bar(ZentaGestureWidget* owner) : m_owner(owner) { setFixedSize(120, 3); }

protected:
    // Paints a translucent track and the filled part over it; the fill is read from the owner at
    // paint time. At 0.5 the white part is 60 of the 120 px.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 77));
        p.fillRect(QRectF(0, 0, m_owner->hintFill() * width(), height()), Qt::white);
    }

private:
    ZentaGestureWidget* m_owner;
};

ZentaGestureWidget::ZentaGestureWidget() {
    m_wrapper = new VideoGestureWrapper(this);
    m_wrapper->onHorizontalStart = [this] {
        auto* engine = controller ? controller->controller() : nullptr;
        // Without a known duration a progress fraction has no time to show: the hint stays hidden,
        // and onRebuild then returns before it computes a target.
        m_hintVisible = engine && engine->value().duration.has_value();
        m_active = true;
        onRebuild();
    };
    m_wrapper->onProgressChange = [this](double value) {
        if (!m_active) return;
        m_progress = value;
        m_slideType = SlideType::progress;
        onRebuild();
    };
    m_wrapper->onHorizontalEnd = [this] {
        auto* engine = controller ? controller->controller() : nullptr;
        if (m_seekTarget && engine)
            toolkit::detach(engine->seekTo(seconds(static_cast<double>(*m_seekTarget))));
        reset();
    };
    // The hint is not shown yet: it appears with the first volume or brightness value, once there
    // is something to display.
    m_wrapper->onVerticalStart = [this] { m_active = true; };
    m_wrapper->onVolumeChange = [this](double value) {
        // Volume changes are reported after an asynchronous platform call, so one can arrive after
        // the drag's end; without this check it would bring the hint back with nothing left to
        // hide it.
        if (!m_active) return;
        m_volume = value;
        m_slideType = SlideType::volume;
        m_hintVisible = true;
        onRebuild();
    };
    m_wrapper->onBrightnessChange = [this](double value) {
        if (!m_active) return;
        m_brightness = value;
        m_slideType = SlideType::brightness;
        m_hintVisible = true;
        onRebuild();
    };
    m_wrapper->onVerticalEnd = [this] { reset(); };
}

// Ends the drag's display. The stored levels stay, and the rebuild hides the box because
// m_hintVisible is already false.
void ZentaGestureWidget::reset() {
    m_slideType.reset();
    m_hintVisible = false;
    m_active = false;
    onRebuild();
}

// Whole seconds with the fraction dropped, so 90,500 ms gives 90; 0 without a player or a known
// duration.
std::int64_t ZentaGestureWidget::durationSeconds() const {
    auto* engine = controller ? controller->controller() : nullptr;
    const auto duration = engine ? engine->value().duration : std::nullopt;
    return duration ? inMilliseconds(*duration) / 1000 : 0;
}

// The fraction of the duration, cut to whole seconds: 0.5 of 91 s is 45.5 and gives 45.
std::int64_t ZentaGestureWidget::progressTarget() const {
    const auto total = static_cast<double>(durationSeconds());
    double target = m_progress * total;
    if (target > total) target = total - 1;
    return static_cast<std::int64_t>(target);
}

QString ZentaGestureWidget::hintText() const {
    if (m_slideType == SlideType::progress) {
        return QString::fromStdString(duration2String(seconds(static_cast<double>(progressTarget()))) +
                                      " / " +
                                      duration2String(seconds(static_cast<double>(durationSeconds()))));
    }
    // With no slide type set this falls through to the volume. The percentage is cut, not rounded:
    // 0.456 shows as 45%.
    const double level = m_slideType == SlideType::brightness ? m_brightness : m_volume;
    return QString::number(static_cast<int>(level * 100)) + "%";
}

QString ZentaGestureWidget::hintIcon() const {
    if (m_slideType != SlideType::volume && m_slideType != SlideType::brightness) return {};
    const bool volume = m_slideType == SlideType::volume;
    const double level = volume ? m_volume : m_brightness;
    // Exact comparison works because the wrapper clamps its values to exactly 0.0 and 1.0. Volume
    // 1.0 picks player_hint_area_volume_max.svg, brightness 0.4 picks
    // player_hint_area_brightness_normal.svg.
    const char* end = level == 0.0 ? "min" : level == 1.0 ? "max" : "normal";
    return QStringLiteral("assets/images/player_hint_area_%1_%2.svg")
        .arg(volume ? "volume" : "brightness", QString::fromLatin1(end));
}

double ZentaGestureWidget::hintFill() const {
    if (!m_slideType) return 0.0;
    switch (*m_slideType) {
        case SlideType::progress:
            return m_progress;
        case SlideType::brightness:
            return m_brightness;
        case SlideType::volume:
            return m_volume;
    }
    return 0.0;
}

QWidget* ZentaGestureWidget::buildContent() {
    auto* area = new QWidget();
    // The hint lies over other views; being transparent to the mouse, it and the box inside it let
    // presses through to them.
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* grid = new QGridLayout(area);
    m_box = new QWidget(area);
    m_box->setObjectName("kitGestureHint");
    m_box->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and rounded corners on the box; a bare rule would also
    // apply to the labels inside.
    m_box->setStyleSheet("#kitGestureHint { background: rgba(0, 0, 0, 153); border-radius: 8px; }");
    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(16, 12, 16, 12);
    m_icon = new QLabel(m_box);
    m_icon->setFixedSize(40, 40);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_text = new QLabel(m_box);
    m_text->setStyleSheet("color: white; font-size: 18px;");
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    m_bar = new Bar(this);
    m_bar->setParent(m_box);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    grid->addWidget(m_box, 0, 0, Qt::AlignCenter);
    m_box->hide();
    return area;
}

void ZentaGestureWidget::onRebuild() {
    // Callbacks can come before buildContent has made the box, or after it is gone.
    if (!m_box) return;
    // While isHidden is set the box stays out of sight, but the code below still runs, so the seek
    // target keeps following the drag.
    m_box->setVisible(m_hintVisible && !isHidden);
    if (!m_hintVisible) return;
    const QString text = hintText();
    // Drawing the progress hint sets where the drag's end seeks to.
    if (m_slideType == SlideType::progress) m_seekTarget = progressTarget();
    m_text->setText(text);
    const auto icon = hintIcon();
    // Progress has no icon; hiding the label lets the layout close the gap.
    m_icon->setVisible(!icon.isEmpty());
    if (!icon.isEmpty())
        m_icon->setPixmap(toolkit::IconCache::instance().pixmap(
            kitAsset(icon.toUtf8().constData()), QSize(40, 40), QColor(Qt::white), devicePixelRatioF()));
    m_bar->update();
}

}  // namespace vell
