#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "toolkit/window/window_host.h"

namespace toolkit {

// The native window as a top-level widget: the window manager's operations map to
// the widget's geometry, state and window flags, and its Qt events become window
// events.
class WidgetWindowHost : public QObject, public WindowHost {
    Q_OBJECT
public:
    explicit WidgetWindowHost(QWidget* window);
    ~WidgetWindowHost() override;

    void setEventSink(std::function<void(WindowEvent)> sink, std::function<bool()> closeAllowed) override;

    QRect bounds() const override;
    void setBounds(const QRect& bounds) override;
    void setMinimumSize(const QSize& size) override;
    void setMaximumSize(const QSize& size) override;
    QRect screenArea() const override;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    void focus() override;
    void minimize() override;
    void maximize() override;
    void restore() override;
    bool isMaximized() const override;
    bool isFullScreen() const override;
    void setFullScreen(bool on) override;
    void close() override;

    bool isAlwaysOnTop() const override;
    void setAlwaysOnTop(bool on) override;
    void setAlwaysOnBottom(bool on) override;
    void setSkipTaskbar(bool skip) override;
    void setHasShadow(bool on) override;
    void setOpacity(double opacity) override;
    void setBackgroundColor(const QColor& color) override;
    void setTitleBarStyle(TitleBarStyle style) override;
    void setTitle(const QString& title) override;
    void startDragging() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget() const;
    // A shown window stays on the screen through the change.
    void changeFlags(Qt::WindowFlags flags);
    void emitEvent(WindowEvent event);

    QPointer<QWidget> m_window;
    std::function<void(WindowEvent)> m_sink;
    std::function<bool()> m_closeAllowed;
};

}  // namespace toolkit
