#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "toolkit/async/subscription.h"
#include "toolkit/ui/overlay_host.h"

class QWidget;

namespace pelk {

class ToastContent;

// Draws the toast service's toast on the overlay host of the video window: 60 px below
// the window's top, centred (178 px left of the centre outside the normal style),
// 80 px clear of either side, fading out over 200 ms. A plain toast lets every click
// through to the video; a clickable one takes the clicks on itself.
class ToastOverlay : public QObject {
    Q_OBJECT
public:
    static constexpr int kTop = 60;
    static constexpr int kSideClear = 80;
    static constexpr int kOffNormalShift = 178;

    // Draws while `window` is the toast service's context.
    explicit ToastOverlay(QWidget* window);
    ~ToastOverlay() override;

    // Where a toast of `content` size goes in a window of `window` size.
    static QRect placement(const QSize& window, const QSize& content, bool normalStyle);

    // The toast drawn now, or none.
    QWidget* content() const;
    double opacity() const;

private:
    void sync();

    QWidget* m_window;
    toolkit::OverlayEntry m_entry;
    QPointer<ToastContent> m_content;
    std::uint64_t m_serial = 0;
    toolkit::Subscription m_styleChanges;
};

}  // namespace pelk
