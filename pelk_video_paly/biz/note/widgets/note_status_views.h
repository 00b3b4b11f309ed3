#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace pelk {

// The note views' background: the panel's dark gradient, opaque, so that a view laid
// over the page hides it.
void paintNoteBackground(QWidget* widget);

// The page is on its way: the turning loading image and "数据加载中...", centred. It
// takes every pointer event, so nothing beneath reacts while it shows.
class NoteLoadingView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kText = "数据加载中...";
    static constexpr const char* kImage = "assets/images/video_player/video_player_panel_loading.png";

    explicit NoteLoadingView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Something went wrong: an image of 114 × 114, the text, and a 100 × 40 button that
// runs `onRetry`, in a centred column.
class NoteRetryView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kExceptionImage = "assets/images/video_player/video_palyer_ai_exception.png";
    static constexpr const char* kNetworkImage = "assets/images/video_player/video_palyer_ai_network_err.png";
    static constexpr int kImageSize = 114;
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 40;

    NoteRetryView(const QString& text, const QString& image, const QString& buttonText,
                  std::function<void()> onRetry, QWidget* parent = nullptr);

    QString text() const;
    QString image() const { return m_image; }
    QWidget* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_image;
    QLabel* m_text;
    QWidget* m_button;
};

}  // namespace pelk
