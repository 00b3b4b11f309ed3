#pragma once

#include <QWidget>
#include <optional>

class QPainterPath;

namespace pelk {

// The corner radii of a rounded box, each in logical pixels.
struct BorderRadius {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static BorderRadius all(double r) { return {r, r, r, r}; }
    static BorderRadius top(double r) { return {r, r, 0, 0}; }
    bool operator==(const BorderRadius&) const = default;
};

// A rounded path of `rect` with the given corners.
QPainterPath roundedPath(const QRectF& rect, const BorderRadius& radius);

// The dark translucent background of the pop-up panels, under its child (set with a
// layout or as children). Widgets cannot blur what another surface (the video's GL
// picture) draws behind them, so `blur` keeps the fill alone: the panel reads the same,
// only without the soft image of the video through it.
class FrostedGlass : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kFill = 0xFF1F2026;
    static constexpr double kFillOpacity = 0.95;

    explicit FrostedGlass(double radius, QWidget* parent = nullptr);

    void setBorderRadius(std::optional<BorderRadius> radius);
    void setBlur(bool blur) { m_blur = blur; }
    bool blur() const { return m_blur; }
    // The corners drawn: `borderRadius`, else `radius` on every corner.
    BorderRadius corners() const { return m_borderRadius.value_or(BorderRadius::all(m_radius)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    std::optional<BorderRadius> m_borderRadius;
    bool m_blur = false;
};

}  // namespace pelk
