#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The sprite sheets of the preview thumbnails, fetched once per address and kept for
// the next hover; the oldest go when more than `kMaxSheets` are held. A sheet that
// fails to load is asked for again at its next use.
class SpriteSheetCache : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxSheets = 16;

    // The picture at an address; throws (or gives a null image) when it cannot be had.
    // The window's image loader, `loadNetworkImage`, unless a test puts a stand-in here.
    using Fetcher = std::function<toolkit::Task<QImage>(std::string url)>;

    static SpriteSheetCache& instance();
    SpriteSheetCache();
    ~SpriteSheetCache() override;

    // The sheet when it has arrived, else a null image; starts its fetch when none runs.
    QImage sheet(const std::string& url);
    // How many fetches were started.
    int fetches() const { return m_fetches; }
    // Tests fetch from a stand-in.
    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }

Q_SIGNALS:
    void sheetLoaded(const QString& url);

private:
    [[nodiscard]] toolkit::Task<void> load(std::string url);

    std::map<std::string, QImage> m_sheets;
    std::list<std::string> m_order;  // oldest first
    std::set<std::string> m_loading;
    Fetcher m_fetcher;
    int m_fetches = 0;
};

}  // namespace pelk
