/*
 * Fetches pictures through the image cache and shows one in a rounded box. setUrl records the
 * address, resets the state and starts a detached load, which awaits the cached file, decodes it
 * and stores the outcome for paintEvent. Loads are not cancelled when the address changes; a late
 * result is compared with the current address and dropped if they differ.
 */
#include "pelk_video_paly/component/network_image.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <exception>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/utils/image_util.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/redact.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcNetworkImage, "pelk.image.network")

constexpr QRgb kUnderneath = 0xFF3A3B40;
constexpr const char* kFallbackIcon = "assets/images/video_player/video_next_image.svg";
constexpr int kFallbackIconSize = 24;

}  // namespace

toolkit::Task<QString> fetchNetworkImage(std::string url) {
    HeaderList headers = service().getCloudDriveHeaders();
    QString path = co_await ImageUtil::facilities().cachedImageFile(std::move(url), std::move(headers));
    co_return path;
}

toolkit::Task<QImage> loadNetworkImage(std::string url) {
    const QString path = co_await fetchNetworkImage(std::move(url));
    QImage image(path);
    // QImage reports an unreadable file only by being null, so it is turned into an exception here
    // and callers have a single failure path.
    if (image.isNull()) throw toolkit::FormatError("the cached image cannot be read");
    co_return image;
}

NetworkImage::NetworkImage(double cornerRadius, QWidget* parent) : QWidget(parent), m_radius(cornerRadius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NetworkImage::setUrl(const QString& url) {
    if (url == m_url) return;
    m_url = url;
    // Dropped at once, so that image() does not return the former address's picture during the new
    // load.
    m_image = QImage();
    m_status = url.isEmpty() ? Status::empty : Status::loading;
    update();
    Q_EMIT statusChanged();
    if (!url.isEmpty()) toolkit::detach(load(url));
}

toolkit::Task<void> NetworkImage::load(QString url) {
    // The load is detached and may outlast the widget, so the widget must be checked through this
    // pointer before any member is touched after the await. The address is taken by value for the
    // same reason.
    const QPointer<NetworkImage> self(this);
    QImage image;
    bool ok = false;
    std::string address = url.toStdString();
    try {
        image = co_await loadNetworkImage(std::move(address));
        ok = true;
    } catch (const std::exception& e) {
        qCDebug(lcNetworkImage, "image %s not loaded: %s", toolkit::redact(url.toStdString()).c_str(),
                e.what());
    }
    // The view went, or shows another address by now.
    if (!self || m_url != url) co_return;
    // Reached after success and failure alike; after a failure the picture is still null.
    m_image = std::move(image);
    m_status = ok ? Status::loaded : Status::failed;
    update();
    Q_EMIT statusChanged();
}

void NetworkImage::paintEvent(QPaintEvent*) {
    if (m_status == Status::empty) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor::fromRgba(kUnderneath));
    if (m_status == Status::loaded) {
        // Cover: the whole box filled, the overflow of the longer side cut off.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // A 400 x 200 picture in a 100 x 100 box scales to 200 x 100 and starts at x -50, so the
        // clip cuts 50 px from each side.
        const QRectF target(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2),
                            scaled);
        painter.drawImage(target, m_image);
    } else if (m_status == Status::failed) {
        const QRectF icon(QPointF((width() - kFallbackIconSize) / 2.0, (height() - kFallbackIconSize) / 2.0),
                          QSizeF(kFallbackIconSize, kFallbackIconSize));
        toolkit::IconCache::instance().paint(painter, icon, assetResource(kFallbackIcon));
    }
}

}  // namespace pelk
