#pragma once

#include <QWidget>
#include <cstdint>

namespace pelk {

class PreviewThumbnail;

// What the progress bar shows above the hovered time: the video's frame there with the
// time under it, or the time alone. It shows while the pointer is over the bar and is
// transparent otherwise, keeping its size so the bar can place it.
class SliderPreviewBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbnailWidth = 200;
    static constexpr int kThumbnailHeight = 157;
    static constexpr int kLabelHeight = 30;
    static constexpr int kLabelPadding = 6;
    static constexpr int kCornerRadius = 8;

    SliderPreviewBox(bool thumbnail, QWidget* parent = nullptr);

    // Whole seconds.
    void setTime(std::int64_t seconds);
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    bool hasThumbnail() const { return m_thumbnail != nullptr; }
    PreviewThumbnail* thumbnail() const { return m_thumbnail; }
    QString timeText() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PreviewThumbnail* m_thumbnail = nullptr;
    std::int64_t m_seconds = -1;
    QString m_text;
    bool m_shown = false;
};

}  // namespace pelk
