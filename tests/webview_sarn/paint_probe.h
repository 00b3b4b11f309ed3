#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace paint_probe {

// Counts the paint events a widget receives, to tell a repaint the widget asked for
// itself from one a test forces with grab().
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Runs the window system's events and the repaints they and the widget asked for,
// as a turn of the event loop does.
inline void deliverPaints() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

inline QColor centrePixel(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace paint_probe
