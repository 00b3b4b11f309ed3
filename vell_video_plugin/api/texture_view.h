#pragma once

#include <QWidget>
#include <cstdint>

#include "toolkit/async/subscription.h"
#include "toolkit/ui/painted_content.h"

class QPainter;
class QRect;

namespace vell {

// Paints the texture's newest frame stretched over `target`; nothing before the first.
void paintLatestFrame(QPainter& painter, const QRect& target, std::int64_t textureId);

// Tells the texture's producer the size, in device pixels, `view` shows it at, so that
// frames are drawn at that size and never larger; an empty size when the view goes.
void reportShownSize(std::int64_t textureId, const QWidget* view, QSize logicalSize);

// Paints the newest frame the engine left in one texture, stretched over the whole
// view; the player view around it keeps the video's aspect. Nothing is painted until
// the first frame, so whatever lies below shows through.
class TextureView : public QWidget, public toolkit::PaintedContent {
    Q_OBJECT
public:
    toolkit::RenderKind paintedKind() const override { return toolkit::RenderKind::texture; }
    explicit TextureView(std::int64_t textureId, QWidget* parent = nullptr);
    ~TextureView() override;

    std::int64_t textureId() const { return m_textureId; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onFrame();

    std::int64_t m_textureId;
    toolkit::Subscription m_frames;
};

}  // namespace vell
