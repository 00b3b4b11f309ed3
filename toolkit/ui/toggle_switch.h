#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>
#include <functional>

#include "toolkit/ui/tween.h"

namespace toolkit {

struct ToggleStyle {
    // The track when on; the screens' accent colour.
    QColor accent = QColor(0x0D, 0x53, 0xFF);
    QColor trackOff = QColor(0x78, 0x78, 0x80, 0x52);
    QColor thumb = Qt::white;
    // The switch is 51 x 31 at scale 1.
    qreal scale = 1.0;
    std::int64_t durationMs = 200;
};

// The look of a switch alone, painted where it is asked to: the widget below draws
// one, and a list row can draw one without a widget of its own.
class ToggleView {
public:
    ToggleView(const QObject* context, const ToggleStyle& style, bool checked);

    void setChecked(bool checked, bool animated);
    bool isChecked() const { return m_checked; }
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;
    // Asks for a repaint while it moves.
    void onUpdate(std::function<void()> callback);

private:
    ToggleStyle m_style;
    bool m_checked;
    Tween m_position;
};

// An on/off switch in the iOS manner. A click asks `onChanged` for the other state;
// the switch shows what it is given through `setChecked` (the store's value). It never
// takes the keyboard focus.
class ToggleSwitch : public QWidget {
    Q_OBJECT
public:
    explicit ToggleSwitch(const ToggleStyle& style = {}, QWidget* parent = nullptr);

    void setChecked(bool checked, bool animated = true);
    bool isChecked() const { return m_view.isChecked(); }
    void onChanged(std::function<void(bool)> handler) { m_onChanged = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ToggleView m_view;
    std::function<void(bool)> m_onChanged;
};

}  // namespace toolkit
