#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail_data.h"

namespace pelk {

class ServerThumbnail;

// The video's frame at a hovered time, from the play information's sprite sheets, over
// the time as text; a grey "加载中..." box stands in where no frame is known.
class PreviewThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameWidth = 186;
    static constexpr int kFrameHeight = 115;
    static constexpr int kPadding = 7;
    static constexpr int kFrameRadius = 8;

    explicit PreviewThumbnail(QWidget* parent = nullptr);

    // Whole seconds.
    void setSeconds(std::int64_t seconds);
    const std::optional<ServerThumbnailData>& frame() const { return m_frame; }
    ServerThumbnail* serverThumbnail() const { return m_server; }
    QRect frameRect() const { return {kPadding, kPadding, kFrameWidth, kFrameHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::int64_t m_seconds = -1;
    std::optional<ServerThumbnailData> m_frame;
    ServerThumbnail* m_server;
};

}  // namespace pelk
