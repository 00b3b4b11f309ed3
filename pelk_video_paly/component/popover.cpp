#include "pelk_video_paly/component/popover.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "toolkit/ui/hover_area.h"

namespace pelk {

// The overlay entry of a popover: its content at full size, or, while it grows or
// shrinks, a picture of the content scaled about the popover's alignment. Only the
// scaled rectangle takes the pointer; the rest lets it through to the video.
class PopoverLayer : public QWidget {
public:
    PopoverLayer(QWidget* content, Qt::Alignment alignment) : m_content(content), m_alignment(alignment) {
        setAttribute(Qt::WA_TranslucentBackground);
        setContent(content);
    }

    QWidget* content() const { return m_content; }
    // Called when the content's size changed, so that the entry is placed again.
    void onResize(std::function<void()> handler) { m_onResize = std::move(handler); }

    void setContent(QWidget* content) {
        if (m_content && m_content != content) m_content->deleteLater();
        m_content = content;
        content->setParent(this);
        content->move(0, 0);
        // A content that set no size of its own takes its layout's.
        if (!content->testAttribute(Qt::WA_Resized)) content->adjustSize();
        content->installEventFilter(this);
        resize(content->size());
        m_picture = {};
    }

    // A content that paints only part of its rectangle takes the pointer only there.
    void adoptMask() {
        const QRegion own = m_content ? m_content->mask() : QRegion();
        if (own.isEmpty())
            clearMask();
        else
            setMask(own);
    }

    // Draws the content as it looks at growth t.
    void showAt(double t) {
        if (!m_content) return;
        if (t >= 1.0) {
            m_picture = {};
            adoptMask();
            m_content->show();
            update();
            return;
        }
        if (m_content->isVisible() || m_picture.isNull()) {
            // The content stands still while it grows: one picture serves every frame.
            m_picture = m_content->grab();
            m_content->hide();
        }
        m_t = t;
        const QRect scaled = scaledRect(t).toAlignedRect();
        if (scaled.isEmpty())
            setMask(QRegion(0, 0, 1, 1));
        else
            setMask(QRegion(scaled));
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_content && event->type() == QEvent::Resize) {
            resize(m_content->size());
            if (m_onResize) m_onResize();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        if (m_picture.isNull()) return;
        const double opacity = Popover::opacityAt(m_t);
        if (opacity <= 0.0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity);
        painter.drawPixmap(scaledRect(m_t), m_picture, QRectF(m_picture.rect()));
    }

private:
    QPointF origin() const {
        const QRectF r(rect());
        double x = r.center().x();
        double y = r.center().y();
        if (m_alignment & Qt::AlignLeft) x = r.left();
        if (m_alignment & Qt::AlignRight) x = r.left() + r.width();
        if (m_alignment & Qt::AlignTop) y = r.top();
        if (m_alignment & Qt::AlignBottom) y = r.top() + r.height();
        return {x, y};
    }

    QRectF scaledRect(double t) const {
        const QPointF o = origin();
        const QRectF r(rect());
        return {o.x() + (r.left() - o.x()) * t, o.y() + (r.top() - o.y()) * t, r.width() * t, r.height() * t};
    }

    QPointer<QWidget> m_content;
    Qt::Alignment m_alignment;
    QPixmap m_picture;
    double m_t = 0.0;
    std::function<void()> m_onResize;
};

Popover::Popover(QWidget* anchor, double offset, double gap, ContentFactory content, Qt::Alignment alignment)
    : QObject(anchor),
      m_anchor(anchor),
      m_offset(offset),
      m_gap(gap),
      m_alignment(alignment),
      m_content(std::move(content)),
      m_t(this, kAnimationMs) {
    watch(anchor, false);
    m_t.onValue([this](double t) { frame(t); });
}

Popover::~Popover() {
    m_entry.remove();
}

double Popover::opacityAt(double t) {
    // Invisible while it grows through the first 1.6 / 2.6 of the way.
    return std::clamp(-1.6 + 2.6 * t, 0.0, 1.0);
}

bool Popover::isOpen() const {
    const bool closed = m_t.value() <= 0.0 && m_t.target() <= 0.0;
    return m_layer && m_entry.isOnScreen() && m_layer->isVisible() && !closed;
}

QWidget* Popover::content() const {
    return m_layer ? m_layer->content() : nullptr;
}

QRect Popover::contentGeometry() const {
    return m_layer ? m_layer->geometry() : QRect();
}

toolkit::HoverArea* Popover::watch(QWidget* widget, bool content) {
    auto* hover = new toolkit::HoverArea(widget);
    hover->onEnter([this, content](QPointF) { entered(content); });
    hover->onLeave([this] { left(); });
    return hover;
}

void Popover::entered(bool content) {
    m_hovering = true;
    animateTo(1.0);
    if (m_onEnter) m_onEnter();
    if (content && m_onContentEnter) m_onContentEnter();
}

void Popover::left() {
    m_hovering = false;
    // Going from the anchor onto the panel (or back) within the delay keeps it open.
    // Each exit has its own delay: one already running may close the panel sooner.
    toolkit::Timer::singleShot(kCloseDelayMs, this, [this] {
        if (m_hovering || !m_anchor) return;
        animateTo(0.0);
        if (m_onExit) m_onExit();
    });
}

void Popover::applyVisible(bool visible) {
    animateTo(visible ? 1.0 : 0.0);
}

void Popover::animateTo(double target) {
    if (target > 0.0 && !ensureLayer()) return;
    if (target <= 0.0 && !isOpen()) {
        m_t.jumpTo(0.0);
        return;
    }
    if (m_t.target() == target && (m_t.isAnimating() || m_t.value() == target)) return;
    const double distance = std::abs(target - m_t.value());
    m_t.animateTo(target);
    frame(m_t.value());
    // The last frame exactly when the move ends, not at the next frame tick after it.
    const auto remaining = static_cast<std::int64_t>(std::ceil(distance * kAnimationMs));
    m_settle = toolkit::Timer::singleShot(remaining, this, [this] { frame(m_t.value()); });
}

void Popover::frame(double t) {
    if (!m_layer || !m_entry.isOnScreen()) return;
    if (t <= 0.0 && m_t.target() <= 0.0) {
        m_layer->hide();
        // Shrunk away from under the pointer: that is the pointer leaving it. The
        // watch starts afresh, so that no late leave of the hidden panel comes.
        if (m_layerHover && m_layerHover->isHovered()) {
            delete m_layerHover;
            m_layerHover = watch(m_layer, true);
            left();
        }
        return;
    }
    m_layer->showAt(t);
    if (!m_layer->isVisible()) {
        m_entry.relayout();
        m_layer->show();
        m_layer->raise();
    }
}

bool Popover::ensureLayer() {
    if (m_layer && m_entry.isOnScreen()) return true;
    m_layer = nullptr;
    m_layerObject = nullptr;
    if (!m_anchor || !m_content || !m_anchor->isVisible()) return false;
    QWidget* content = m_content();
    if (!content) return false;
    auto* layer = new PopoverLayer(content, m_alignment);
    layer->hide();
    const QPointer<QWidget> guard(layer);
    const QPointer<Popover> self(this);
    m_entry = toolkit::OverlayHost::of(m_anchor).insert(
        layer,
        [guard, self](const QSize&, const QRect& anchor) {
            const QSize size = guard ? guard->size() : QSize();
            const double offset = self ? self->m_offset : 0.0;
            const double gap = self ? self->m_gap : 0.0;
            const int right = anchor.x() + anchor.width() - static_cast<int>(std::lround(offset));
            const int bottom = anchor.y() + anchor.height() - static_cast<int>(std::lround(gap));
            return QRect(right - size.width(), bottom - size.height(), size.width(), size.height());
        },
        toolkit::OverlayOptions{.anchor = m_anchor});
    if (!m_entry.isOnScreen()) return false;
    layer->hide();
    m_layer = layer;
    m_layerObject = layer;
    layer->onResize([this] { m_entry.relayout(); });
    // The anchor hid or went: the layer went with it, closed.
    connect(layer, &QObject::destroyed, this, [this](QObject* gone) {
        // A newer layer may have taken its place meanwhile.
        if (m_layerObject != gone) return;
        m_layerObject = nullptr;
        m_layer = nullptr;
        m_t.jumpTo(0.0);
        m_hovering = false;
    });
    m_layerHover = watch(layer, true);
    m_t.jumpTo(0.0);
    return true;
}

void Popover::remakeContent() {
    if (!m_layer || !m_content) return;
    QWidget* content = m_content();
    if (!content) {
        close();
        return;
    }
    m_layer->setContent(content);
    m_entry.relayout();
    if (isOpen()) m_layer->showAt(m_t.value());
}

void Popover::updateMask() {
    if (m_layer && isFullyOpen()) m_layer->adoptMask();
}

void Popover::setOffset(double offset) {
    if (offset == m_offset) return;
    m_offset = offset;
    m_entry.relayout();
}

void Popover::close() {
    m_t.jumpTo(0.0);
    if (m_layer) m_layer->hide();
}

}  // namespace pelk
