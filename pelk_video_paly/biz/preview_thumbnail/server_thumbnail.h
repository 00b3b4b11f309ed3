#pragma once

#include <QImage>
#include <QMetaObject>
#include <QWidget>
#include <optional>

#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail_data.h"

namespace pelk {

// One frame cut from its sprite sheet, unscaled at the top left of the box; "加载中..."
// until the sheet has arrived.
class ServerThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit ServerThumbnail(QWidget* parent = nullptr);
    ~ServerThumbnail() override;

    void setData(const ServerThumbnailData& frame);
    const ServerThumbnailData& data() const { return m_data; }
    bool hasImage() const { return !m_image.isNull(); }
    // The box's corners are cut round.
    void setCornerRadius(qreal radius) { m_radius = radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolve();

    ServerThumbnailData m_data;
    QImage m_image;
    QMetaObject::Connection m_listening;
    qreal m_radius = 0;
};

}  // namespace pelk
