#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/async/subscription.h"
#include "toolkit/time/clock.h"
#include "toolkit/ui/tween.h"
#include "vell_video_plugin/component/barrage/barrage_tracks.h"
#include "vell_video_plugin/component/barrage/barrage_wall_controller.h"

namespace vell {

// The danmaku layer: puts the bullets its controller publishes on free tracks and flies
// them from the right edge to the left, above an optional child. Bullets are painted
// from a picture of their text made once; one frame timer moves them all, and only while
// some move. It never takes the pointer: the video under it keeps its clicks.
class BarrageWall : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultBulletHeight = 25;
    static constexpr double kDefaultFontSize = 16.0;
    // The time a bullet takes to cross twice the width, before its track's delay and
    // the speed factor.
    static constexpr std::int64_t kFlightMs = 14000;

    // A running bullet: its animation, its picture, and where its track keeps its pos.
    struct BulletView {
        Bullet bullet;
        int track = 0;
        double startX = 0.0;
        double travel = 0.0;
        QImage sprite;
        std::shared_ptr<BulletPos> pos;
        std::unique_ptr<toolkit::Tween> animation;
        bool cancelled = false;

        bool completed() const { return animation->progress() >= 1.0; }
        double x() const { return startX - pos->distance; }
    };

    // Without a controller the wall makes its own and disposes it at its end; a given
    // one must outlive the wall.
    explicit BarrageWall(BarrageWallController* controller = nullptr, QWidget* parent = nullptr);
    ~BarrageWall() override;

    // The layer height the tracks are counted in; the wall's own height when empty.
    void setLayerHeight(std::optional<double> height);
    void setSafeBottomHeight(int pixels);
    void setMaxBulletHeight(int pixels) { m_maxBulletHeight = pixels; }
    // What is drawn beneath the bullets; the wall takes it.
    void setChild(QWidget* child);
    // The opacity the bullets are painted with.
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

    BarrageWallController* controller() const { return m_controller; }
    const BarrageTracks& tracks() const { return m_tracks; }
    BarrageTracks& tracks() { return m_tracks; }
    const std::vector<std::unique_ptr<BulletView>>& bulletViews() const { return m_bulletViews; }
    std::int64_t processedCount() const { return m_processed; }
    double speedFactor() const { return m_speedFactor; }
    int speed() const { return m_speed; }
    // Moves every running bullet to where its animation stands now (a frame).
    void advanceFrame();
    // Paints the running bullets, as the layer does on each frame.
    void paintBullets(QPainter& painter) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class BulletLayer;

    void syncLayout();
    void layoutPass(const BarrageWallValue& value);
    void place(const std::vector<Bullet>& waiting, double width);
    void launch(const Bullet& bullet, int track, double width);
    void onStatus(InnerBarrageStatus status);
    void startFrames();
    void cleanup();
    QImage spriteFor(const Bullet& bullet) const;

    std::unique_ptr<BarrageWallController> m_owned;
    BarrageWallController* m_controller = nullptr;
    std::optional<double> m_height;
    int m_safeBottomHeight = 0;
    int m_maxBulletHeight = kDefaultBulletHeight;
    int m_speed = 7;
    double m_opacity = 1.0;
    QPointer<QWidget> m_child;
    BulletLayer* m_layer = nullptr;

    std::vector<std::unique_ptr<BulletView>> m_bulletViews;
    BarrageTracks m_tracks;
    std::optional<double> m_width;
    std::optional<double> m_layerHeight;
    bool m_layoutStale = false;
    double m_speedFactor = 1.0;
    std::int64_t m_processed = 0;
    // The waiting list placed last: a value that republishes it places nothing again.
    std::shared_ptr<const std::vector<Bullet>> m_lastPlaced;

    toolkit::Subscription m_valueSubscription;
    toolkit::Subscription m_enabledSubscription;
    toolkit::Subscription m_statusSubscription;
    toolkit::ScopedTimer m_frames;
    toolkit::ScopedTimer m_cleanup;
    toolkit::ScopedTimer m_resetFrame;
};

}  // namespace vell
