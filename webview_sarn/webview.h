#pragma once

#include <QInputDevice>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <map>

#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "webview_sarn/webview_controller.h"

namespace webview_sarn {

// Shows an engine view's newest frame from the texture registry and forwards pointer input to it.
class Webview : public QWidget {
    Q_OBJECT
public:
    explicit Webview(WebviewController* controller, QWidget* parent = nullptr);
    ~Webview() override;

    Qt::CursorShape currentCursor() const { return m_cursor; }

protected:
    // Tells the engine where its surface is; an engine that also needs the view's
    // position sends that first.
    virtual void sendSurface(QSizeF size, double devicePixelRatio);
    // Reports the surface after `ready`: at once when the controller is ready already.
    void reportSurface();
    // Hook before a press goes to the engine.
    virtual void beforePointerDown() {}

    WebviewController* controller() const { return m_controller; }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Starts listening for the engine's frames once the view has its texture.
    void followTexture();
    [[nodiscard]] static toolkit::Task<void> reportSurfaceWhenReady(QPointer<Webview> view);
    bool lastDeviceWasTouch() const;

    QPointer<WebviewController> m_controller;
    QSizeF m_lastSize{0, 0};
    QInputDevice::DeviceType m_lastDeviceKind = QInputDevice::DeviceType::Unknown;
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    std::map<int, PointerButton> m_pressedButtons;
    toolkit::Subscription m_cursorSubscription;
    toolkit::Subscription m_firstPaintSubscription;
    toolkit::Subscription m_frameSubscription;
};

}  // namespace webview_sarn
