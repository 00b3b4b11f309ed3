#include "pelk_video_paly/biz/preview_thumbnail/sprite_sheet_cache.h"

#include <QLoggingCategory>
#include <QPointer>

#include "pelk_video_paly/apis/cancel_token.h"
#include "pelk_video_paly/apis/http_transport.h"
#include "pelk_video_paly/apis/network_access.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"

Q_LOGGING_CATEGORY(lcSpriteSheets, "pelk.preview_thumbnail")

namespace pelk {

SpriteSheetCache& SpriteSheetCache::instance() {
    return toolkit::Singleton<SpriteSheetCache>::instance();
}

SpriteSheetCache::SpriteSheetCache() {
    m_fetcher = [this](std::string url) { return fetchOverHttp(std::move(url)); };
}

SpriteSheetCache::~SpriteSheetCache() = default;

QImage SpriteSheetCache::sheet(const std::string& url) {
    if (url.empty()) return {};
    const auto it = m_sheets.find(url);
    if (it != m_sheets.end()) return it->second;
    if (m_loading.insert(url).second) {
        ++m_fetches;
        toolkit::detach(load(url));
    }
    // A fetch that needs no wait has finished already.
    const auto loaded = m_sheets.find(url);
    return loaded != m_sheets.end() ? loaded->second : QImage();
}

toolkit::Task<void> SpriteSheetCache::load(std::string url) {
    QPointer<SpriteSheetCache> self(this);
    QByteArray bytes;
    try {
        bytes = co_await m_fetcher(url);
    } catch (const std::exception& e) {
        qCDebug(lcSpriteSheets) << "a preview sheet could not be loaded:" << toolkit::redact(url).c_str()
                                << e.what();
    }
    if (!self) co_return;
    m_loading.erase(url);
    QImage image;
    if (!bytes.isEmpty() && image.loadFromData(bytes) && !image.isNull()) {
        m_sheets[url] = image;
        m_order.push_back(url);
        while (m_order.size() > kMaxSheets) {
            m_sheets.erase(m_order.front());
            m_order.pop_front();
        }
        Q_EMIT sheetLoaded(QString::fromStdString(url));
    }
}

toolkit::Task<QByteArray> SpriteSheetCache::fetchOverHttp(std::string url) {
    if (!m_network) m_network = createNetworkAccessManager();
    RequestOptions request;
    request.path = url;
    request.rawBody = true;
    request.maxBodyBytes = kMaxSheetBytes;
    request.deadlineMs = kDeadlineMs;
    const HttpReply reply = co_await sendOnce(*m_network, request, CancelToken());
    if (reply.statusCode < 200 || reply.statusCode > 299 || !reply.data.is_string()) co_return QByteArray();
    const auto& body = reply.data.get_ref<const std::string&>();
    co_return QByteArray(body.data(), static_cast<qsizetype>(body.size()));
}

}  // namespace pelk
