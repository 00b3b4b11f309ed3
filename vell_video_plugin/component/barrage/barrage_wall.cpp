/*
 * Turns the waiting lists the controller publishes into flying pictures of text. A published value
 * reaches layoutPass, which counts the tracks when needed and calls place; place asks for free
 * tracks, and launch builds a view with its sprite and tween. From then on one frame timer runs
 * advanceFrame, which writes each view's distance, and the layer paints from that. The track table
 * holds the same BulletPos, so movement is also what frees a track for a later placement. Status
 * changes start, stop or discard the views.
 */
#include "vell_video_plugin/component/barrage/barrage_wall.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "toolkit/async/event_loop.h"
#include "vell_video_plugin/component/barrage/dan_mu_show_config_widget.h"

namespace vell {

// Paints the bullets above the wall's child.
class BarrageWall::BulletLayer : public QWidget {
public:
    explicit BulletLayer(BarrageWall* wall) : QWidget(wall), m_wall(wall) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_wall->paintBullets(painter);
    }

private:
    BarrageWall* m_wall;
};

// The listeners registered here use m_layer, which is created last, so nothing may publish a value
// or an enabled change before then. The clean value is set before listening starts and is
// therefore not laid out.
BarrageWall::BarrageWall(BarrageWallController* controller, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!controller) {
        m_owned = std::make_unique<BarrageWallController>();
        controller = m_owned.get();
    }
    m_controller = controller;
    // A controller nothing was ever appended to starts from a clean value, at the
    // speed it was already given.
    if (m_controller->value().size == 0) {
        BarrageWallValue fresh;
        fresh.factor = m_controller->value().factor;
        m_controller->setValue(std::move(fresh));
    }
    toolkit::detach(m_controller->initialize());
    m_valueSubscription = m_controller->listen([this](const BarrageWallValue& v) { layoutPass(v); });
    m_enabledSubscription = m_controller->enabledNotifier().listen([this](bool) { m_layer->update(); });
    m_statusSubscription =
        m_controller->statusNotifier().listen([this](InnerBarrageStatus s) { onStatus(s); });
    m_cleanup = toolkit::Timer::periodic(100, this, [this] { cleanup(); });
    m_layer = new BulletLayer(this);
}

BarrageWall::~BarrageWall() {
    m_cleanup.cancel();
    m_frames.cancel();
    m_resetFrame.cancel();
    m_bulletViews.clear();
    m_valueSubscription.cancel();
    m_enabledSubscription.cancel();
    m_statusSubscription.cancel();
    if (m_owned) m_owned->dispose();
}

void BarrageWall::setLayerHeight(std::optional<double> height) {
    m_height = height;
    syncLayout();
}

void BarrageWall::setSafeBottomHeight(int pixels) {
    if (pixels == m_safeBottomHeight) return;
    m_safeBottomHeight = pixels;
    m_layoutStale = true;
}

void BarrageWall::setChild(QWidget* child) {
    delete m_child.data();
    m_child = child;
    if (!child) return;
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
    // setParent puts the new child on top of its siblings, so the layer has to be raised above it
    // again.
    m_layer->raise();
}

void BarrageWall::setOpacity(double opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    m_layer->update();
}

void BarrageWall::resizeEvent(QResizeEvent*) {
    if (m_child) m_child->setGeometry(rect());
    m_layer->setGeometry(rect());
    syncLayout();
}

void BarrageWall::syncLayout() {
    // Until the widget has been shown or given a size, its width is only a default; leaving
    // m_width empty makes layoutPass wait.
    if (!testAttribute(Qt::WA_Resized) && !isVisible()) return;
    m_width = width();
    const double layerHeight = m_height.value_or(height());
    if (m_layerHeight && *m_layerHeight != layerHeight) m_layoutStale = true;
    m_layerHeight = layerHeight;
}

void BarrageWall::layoutPass(const BarrageWallValue& value) {
    if (!m_controller->isEnabled()) return;
    // Lists are compared by pointer, so an equal list in a new allocation counts as fresh. Cached
    // high-level bullets justify a pass even without one.
    const bool freshWaiting = value.waitingList != m_lastPlaced && !value.waitingList->empty();
    if (!freshWaiting && m_controller->highLevelBullets().empty()) return;
    syncLayout();
    if (!m_width || !m_layerHeight) return;
    if (m_controller->status() == InnerBarrageStatus::pause) return;
    if (!m_tracks.computed() || m_layoutStale) {
        m_layoutStale = false;
        // A height of 300 less a bottom margin of 50 leaves 250, which makes 10 tracks of 25. A
        // height that is not finite cannot be cast to int, so the widget's own height is used,
        // without the margin.
        const int safeHeight = std::isfinite(*m_layerHeight)
                                   ? static_cast<int>(std::max(*m_layerHeight - m_safeBottomHeight, 0.0))
                                   : height();
        m_tracks.compute(safeHeight, m_maxBulletHeight);
    }
    static const std::vector<Bullet> kNone;
    const auto& waiting = freshWaiting ? *value.waitingList : kNone;
    // Reached only once the checks above pass, so a list published during a pause is still fresh
    // when play with a time line republishes it.
    m_lastPlaced = value.waitingList;
    place(waiting, *m_width);
    m_processed += static_cast<std::int64_t>(waiting.size());
    m_layer->update();
}

void BarrageWall::place(const std::vector<Bullet>& waiting, double width) {
    // A factor of 1.0 gives 1.25, while 0.5 gives 0.75 and is raised to 1.0, so low factors do not
    // stretch a flight beyond kFlightMs.
    m_speedFactor = std::max(m_controller->value().factor + 0.25, 1.0);
    m_tracks.releaseChannels(false);
    // Cached high-level bullets go first: they have waited longest.
    auto bullets = m_controller->takeHighLevelBullets();
    bullets.insert(bullets.end(), waiting.begin(), waiting.end());
    for (const auto& bullet : bullets) {
        const auto track = m_tracks.nextChannel();
        if (!track) {
            // The cache was emptied above, so a high-level bullet that still finds no track goes
            // back in for the next placement; bullets of other levels are dropped.
            if (bullet.level == BarrageLevel::high) m_controller->cacheHighLevelBullet(bullet);
            continue;
        }
        launch(bullet, *track, width);
    }
    if (m_controller->status() == InnerBarrageStatus::play) startFrames();
}

void BarrageWall::launch(const Bullet& bullet, int track, double width) {
    const double delay = m_tracks.delayOf(track);
    // The track delay shortens the flight instead of postponing it: a delay of 1500 at a speed
    // factor of 1.25 gives 12500 / 1.25 = 10000 ms. Tracks with different delays therefore move at
    // different speeds.
    const auto durationMs =
        static_cast<std::int64_t>((static_cast<double>(kFlightMs) - delay) / m_speedFactor);
    auto view = std::make_unique<BulletView>();
    view->bullet = bullet;
    view->track = track;
    // Twice the width takes a bullet from the right edge to a full width past the left one: at
    // width 800 it goes from 800 to -800, shifted by the random start offset.
    view->travel = 2.0 * width;
    view->startX = width + m_tracks.randomBelow(20);
    view->sprite = spriteFor(bullet);
    view->pos = std::make_shared<BulletPos>();
    view->pos->width = view->sprite.deviceIndependentSize().width();
    // No frame timer of its own: the wall's one frame timer reads every animation.
    view->animation = std::make_unique<toolkit::Tween>(nullptr, durationMs);
    if (m_controller->status() != InnerBarrageStatus::pause) view->animation->forward();
    // The track keeps this pos after cleanup erases the view, so it can still be released.
    m_tracks.launch(track, view->pos);
    m_bulletViews.push_back(std::move(view));
}

QImage BarrageWall::spriteFor(const Bullet& bullet) const {
    const auto* holder = DanMuShowConfigWidget::of(this);
    const double fontSize =
        holder && holder->showConfig().fontSize ? *holder->showConfig().fontSize : kDefaultFontSize;
    QFont font = this->font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    const QFontMetricsF metrics(font);
    const QString text = QString::fromStdString(bullet.text);
    // A one-pixel dark outline keeps white text readable on a light picture.
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 2.0, std::ceil(metrics.height()) + 2.0);
    const qreal dpr = std::max<qreal>(devicePixelRatioF(), 1.0);
    QImage sprite((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(dpr);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setFont(font);
    // drawText places the baseline, hence the ascent; the extra 1.0 leaves room for the outline at
    // the left and top.
    const QPointF base(1.0, 1.0 + metrics.ascent());
    painter.setPen(QColor(0, 0, 0, 150));
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(base + offset, text);
    painter.setPen(Qt::white);
    painter.drawText(base, text);
    return sprite;
}

void BarrageWall::onStatus(InnerBarrageStatus status) {
    switch (status) {
        case InnerBarrageStatus::play:
            for (auto& view : m_bulletViews)
                if (!view->cancelled && !view->completed()) view->animation->forward();
            startFrames();
            break;
        case InnerBarrageStatus::pause:
            // Positions are brought up to date before the tweens stop, so bullets hold their
            // current place and not that of the last frame.
            advanceFrame();
            for (auto& view : m_bulletViews) view->animation->stop();
            m_frames.cancel();
            break;
        case InnerBarrageStatus::reset:
            advanceFrame();
            for (auto& view : m_bulletViews) {
                view->animation->stop();
                view->cancelled = true;
            }
            m_frames.cancel();
            m_tracks.releaseChannels(true);
            // Cancelled views wait for this timer: play does not restart them and cleanup passes
            // over them. Their tracks are free already.
            m_resetFrame = toolkit::Timer::singleShot(toolkit::Tween::kFrameMs, this, [this] {
                m_bulletViews.clear();
                m_layer->update();
            });
            break;
    }
}

void BarrageWall::startFrames() {
    if (m_frames.isActive()) return;
    const bool moving = std::any_of(m_bulletViews.begin(), m_bulletViews.end(),
                                    [](const auto& v) { return v->animation->isAnimating(); });
    if (!moving) return;
    m_frames = toolkit::Timer::periodic(toolkit::Tween::kFrameMs, this, [this] {
        advanceFrame();
        m_layer->update();
    });
}

void BarrageWall::advanceFrame() {
    bool moving = false;
    for (auto& view : m_bulletViews) {
        const double progress = view->animation->progress();
        view->pos->distance = progress * view->travel;
        moving = moving || (view->animation->isAnimating() && progress < 1.0);
    }
    // Checked after the distances are written, so the last frame leaves finished bullets at the
    // end of their travel. startFrames brings the timer back.
    if (!moving) m_frames.cancel();
}

void BarrageWall::paintBullets(QPainter& painter) const {
    if (!m_controller->isEnabled() || m_bulletViews.empty()) return;
    painter.setOpacity(m_opacity);
    const double right = width();
    for (const auto& view : m_bulletViews) {
        const double x = view->x();
        const double w = view->pos->width;
        // Bullets wholly past either edge are skipped; one at x = -50 and 60 wide still shows 10
        // pixels.
        if (x >= right || x + w <= 0.0) continue;
        painter.drawImage(QPointF(x, static_cast<double>(view->track * m_maxBulletHeight)), view->sprite);
    }
}

void BarrageWall::cleanup() {
    std::erase_if(m_bulletViews, [](const auto& view) { return !view->cancelled && view->completed(); });
}

}  // namespace vell
