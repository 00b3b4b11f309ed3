/*
 * Builds small widgets for tests and gives them mouse input by two routes. A click goes through
 * the window's platform handle, so Qt picks the receiver, while the other helpers fill in one
 * QMouseEvent and deliver it synchronously to the widget they are given. Recorded presses gather
 * in one list shared by the whole process, and nothing here empties it, so a test clears it before
 * counting.
 */
#include "tests/toolkit/ui/ui_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>
#include <QWindow>

namespace uitest {

std::unique_ptr<QWidget> makeWindow(QSize size) {
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    return window;
}

QWidget* colouredBox(const QColor& colour, QWidget* parent) {
    auto* box = new QWidget(parent);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    // A plain child widget leaves its background unpainted, so without this the palette colour
    // would not show.
    box->setAutoFillBackground(true);
    return box;
}

PressRecorder::PressRecorder(std::string name, QWidget* parent) : QWidget(parent), m_name(std::move(name)) {}

std::vector<std::string>& PressRecorder::presses() {
    static std::vector<std::string> list;
    return list;
}

void PressRecorder::mousePressEvent(QMouseEvent* event) {
    presses().push_back(m_name);
    // Accepting stops the press here; if ignored it would travel to the parent, and a recorder
    // there would note it too.
    event->accept();
}

void clickAt(QWidget* window, QPoint at) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

namespace {
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
}  // namespace

void press(QWidget* widget, QPoint at, Qt::MouseButton button) {
    send(widget, QEvent::MouseButtonPress, at, button, button);
}

void doubleClickPress(QWidget* widget, QPoint at) {
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
}

void move(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    // No button changes during a move, so only the held ones are passed.
    send(widget, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

void release(QWidget* widget, QPoint at, Qt::MouseButton button) {
    send(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

}  // namespace uitest
