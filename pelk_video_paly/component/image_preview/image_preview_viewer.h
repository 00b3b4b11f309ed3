#pragma once

#include <QImage>
#include <QTransform>
#include <QWidget>
#include <vector>

#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "toolkit/async/task.h"
#include "toolkit/ui/tween.h"

class QHBoxLayout;

namespace pelk {

class ImagePreviewFunctionBar;

// The picture viewer over the whole window: the current picture fitted into the window
// less its margins, zoomed and panned by the function bar, the wheel, a pinch on a touch
// screen or touchpad and a drag, a bar
// to step through the list, copy and save, and a close mark. A click anywhere but on a
// button of the bar closes it.
class ImagePreviewViewer : public QWidget {
    Q_OBJECT
public:
    enum class Status { loading, failed, decoded };

    static constexpr int kHorizontalMargin = 340;
    static constexpr int kVerticalMargin = 84;
    static constexpr int kCloseSize = 60;
    static constexpr int kCloseInset = 40;
    static constexpr double kZoomStep = 1.1;
    static constexpr std::int64_t kSwitchThrottleMs = 300;
    static constexpr std::int64_t kLoadingTurnMs = 2000;

    ImagePreviewViewer(std::vector<ImagePreviewItem> list, int index, ImagePreviewOptions options,
                       QWidget* parent = nullptr);
    ~ImagePreviewViewer() override;

    int index() const { return m_index; }
    Status status() const { return m_status; }
    const QTransform& transform() const { return m_transform; }
    const QImage& decoded() const { return m_decoded; }
    // The smaller picture behind the loading and error states, once it came.
    const QImage& thumbnail() const { return m_thumbnail; }
    // The box the picture must fit: the window less 340 by 84.
    QSize maxSize() const;
    // The decoded picture's size on screen before zooming.
    QSize fitSize() const;
    // "高清大图加载失败" with a thumbnail, "图片加载失败" without; empty unless failed.
    QString errorText() const;
    // None while no picture is decoded.
    ImagePreviewFunctionBar* functionBar() const { return m_bar; }

    void zoomIn();
    void zoomOut();
    void switchToNext();
    void switchToPre();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    [[nodiscard]] static toolkit::Task<void> fetch(QPointer<ImagePreviewViewer> self, int serial,
                                                   ImagePreviewItem item);
    [[nodiscard]] static toolkit::Task<void> fetchThumbnail(QPointer<ImagePreviewViewer> self, int serial,
                                                            QString url);
    void showBar(bool shown);
    void moveTo(int index);
    void close();
    double scale() const;
    void scaleAbout(QPointF at, double factor);
    // A pinch of a touchpad (the platform's zoom gesture) or of a touch screen; false for
    // other events.
    bool pinch(QEvent* event);
    void paintPlaceholder(QPainter& painter);

    std::vector<ImagePreviewItem> m_list;
    int m_index;
    ImagePreviewOptions m_options;
    Status m_status = Status::loading;
    QTransform m_transform;
    QImage m_decoded;
    QImage m_thumbnail;
    int m_serial = 0;
    ImagePreviewFunctionBar* m_bar = nullptr;
    toolkit::Tween m_turn{this, kLoadingTurnMs};
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_lastDrag;
    QPoint m_pressAt;
};

}  // namespace pelk
