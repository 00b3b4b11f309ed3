#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QMouseEvent;

// Widgets and input for the view layer's tests on the offscreen platform.
namespace uitest {

// A shown top-level window of that size.
std::unique_ptr<QWidget> makeWindow(QSize size);

// A widget that fills itself with one colour.
QWidget* colouredBox(const QColor& colour, QWidget* parent = nullptr);

// Remembers, by name, which widget got each press.
class PressRecorder : public QWidget {
public:
    explicit PressRecorder(std::string name, QWidget* parent = nullptr);
    static std::vector<std::string>& presses();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::string m_name;
};

// A click at a point of the window, found by the platform's own hit test.
void clickAt(QWidget* window, QPoint at);

// Mouse events sent straight to a widget, with the pressed buttons they carry.
void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void doubleClickPress(QWidget* widget, QPoint at);
void move(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton);
void release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);

}  // namespace uitest
