#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "toolkit/time/clock.h"

namespace pelk {

class DovrToastWidget;

// The video window's play-address failure message. Requests within 300 ms of each
// other show one message. The quiet time runs on a timer of this controller's own: the
// process-wide debounce is shared with every other caller, whose next call would drop
// this message.
class DovrToastController {
public:
    static constexpr std::int64_t kDebounceMs = 300;
    static constexpr std::int64_t kShowMs = 3000;

    static DovrToastController& instance();

    // Asks for "获取播放地址失败".
    void show();
    // The view that registered last draws the message.
    void setDelegate(DovrToastWidget* delegate) { m_delegate = delegate; }

private:
    QPointer<DovrToastWidget> m_delegate;
    toolkit::ScopedTimer m_debounce;
};

inline DovrToastController& dovrToast() {
    return DovrToastController::instance();
}

// Draws the message centred over the video: a dark rounded box with white 16 pt text,
// shown until 3 s after the latest request. It never takes the pointer.
class DovrToastWidget : public QWidget {
    Q_OBJECT
public:
    explicit DovrToastWidget(QWidget* parent = nullptr);

    // Shows `text` for `durationMs`, restarting the hiding.
    void toastShowTextStyle(std::int64_t durationMs, const QString& text);
    bool isShown() const { return m_visible; }
    QString text() const { return m_text; }
    // The box drawn, in this view's coordinates; empty while hidden.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void hideMessage();

    bool m_visible = false;
    QString m_text;
    toolkit::ScopedTimer m_hideTimer;
};

}  // namespace pelk
