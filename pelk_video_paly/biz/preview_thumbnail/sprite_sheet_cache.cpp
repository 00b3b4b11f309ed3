/*
 * Keeps a limited number of loaded sprite sheets by address. sheet() answers at once with the
 * image or a null one, starting a fetch if none is running; load() stores the result and then
 * emits sheetLoaded.
 */
#include "pelk_video_paly/biz/preview_thumbnail/sprite_sheet_cache.h"

#include <QLoggingCategory>
#include <QPointer>

#include "pelk_video_paly/component/network_image.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"

Q_LOGGING_CATEGORY(lcSpriteSheets, "pelk.preview_thumbnail")

namespace pelk {

SpriteSheetCache& SpriteSheetCache::instance() {
    return toolkit::Singleton<SpriteSheetCache>::instance();
}

SpriteSheetCache::SpriteSheetCache() : m_fetcher(loadNetworkImage) {}

SpriteSheetCache::~SpriteSheetCache() = default;

QImage SpriteSheetCache::sheet(const std::string& url) {
    if (url.empty()) return {};
    const auto it = m_sheets.find(url);
    if (it != m_sheets.end()) return it->second;
    // The insert succeeds only for an address not being loaded, so repeated calls share one fetch.
    if (m_loading.insert(url).second) {
        ++m_fetches;
        toolkit::detach(load(url));
    }
    // A fetch that needs no wait has finished already.
    const auto loaded = m_sheets.find(url);
    return loaded != m_sheets.end() ? loaded->second : QImage();
}

// The address is taken by value, as the coroutine can outlive the caller's string.
toolkit::Task<void> SpriteSheetCache::load(std::string url) {
    QPointer<SpriteSheetCache> self(this);
    QImage image;
    try {
        image = co_await m_fetcher(url);
    } catch (const std::exception& e) {
        qCDebug(lcSpriteSheets) << "a preview sheet could not be loaded:" << toolkit::redact(url).c_str()
                                << e.what();
    }
    if (!self) co_return;
    // Erased after a failure too, so the next sheet() call tries again.
    m_loading.erase(url);
    if (!image.isNull()) {
        m_sheets[url] = image;
        m_order.push_back(url);
        // The sheet stored first goes first, however recently it was used.
        while (m_order.size() > kMaxSheets) {
            m_sheets.erase(m_order.front());
            m_order.pop_front();
        }
        // Emitted after the sheet is stored, because listeners fetch it through sheet(). A failed
        // load sends no signal.
        Q_EMIT sheetLoaded(QString::fromStdString(url));
    }
}

}  // namespace pelk
