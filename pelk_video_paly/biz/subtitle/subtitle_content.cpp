/*
 * Takes a chosen subtitle to the video manager, or reports there that the load failed. AI text
 * goes straight through; a cloud file is looked up in the cache folder and, if missing or of the
 * wrong size, fetched by a detached task that enters the load again with downloading switched off.
 * That switch keeps a file that never fits from being fetched in a loop. The download notes the
 * video epoch at its start and goes quiet once the epoch has moved.
 */
#include "pelk_video_paly/biz/subtitle/subtitle_content.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "pelk_video_paly/biz/subtitle/subtitle_cache_prune.h"
#include "pelk_video_paly/biz/subtitle/subtitle_download_api.h"
#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_cache.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

constexpr std::int64_t kDefaultCacheMax = 10;

// The file counts as just used, so pruning keeps it longest.
void touchAccessTime(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    file.setFileTime(QDateTime::fromMSecsSinceEpoch(toolkit::Clock::nowMs()), QFileDevice::FileAccessTime);
}

// With a listed size of 2048, a file of 1500 bytes is refused and fetched again; a negative size
// means unknown and lets any length pass. filePath is read without a test, so the caller must have
// checked it.
bool isUsableCachedFile(const SubtitleInfo& subtitle) {
    const QFileInfo info(QString::fromStdString(*subtitle.filePath));
    return info.isFile() && (subtitle.size < 0 || subtitle.size == info.size());
}

// A null setting gives 10. Values below 1 are not caught here; the prune raises them to 1.
std::int64_t cacheMaximum() {
    const Json value = remoteConfig().getValue("video_player_extenal_subtitle_file_cache_max");
    return value.is_null() ? kDefaultCacheMax : Tools::parseInt(value);
}

}  // namespace

void handleLoadSubtitleContent(const SubtitleInfoPtr& subtitle, bool triggerDownload) {
    if (subtitle->type == SubtitleType::ai) {
        // A task that completed without text has nothing to show: the load ends there
        // instead of waiting for an engine answer that never comes.
        if (subtitle->content && !subtitle->content->empty()) {
            videoManager().handleAddSubtitle(subtitle);
        } else {
            videoManager().handleLoadSubtitleFaild();
        }
        return;
    }
    // A file with no place in the cache folder cannot be loaded; the panel still hears
    // that the choice ended.
    const bool placed = subtitle->filePath && !subtitle->filePath->empty() && subtitle->cacheDir &&
                        isDirectlyInFolder(*subtitle->cacheDir, *subtitle->filePath);
    if (!placed) {
        videoManager().handleLoadSubtitleFaild();
        return;
    }
    if (isUsableCachedFile(*subtitle)) {
        // Must come before the prune below, which deletes the files with the oldest access time
        // first.
        touchAccessTime(QString::fromStdString(*subtitle->filePath));
        videoManager().handleAddSubtitle(subtitle);
    } else if (triggerDownload) {
        toolkit::detach(handleDownloadSubtitleFile(subtitle));
    } else {
        // Downloading is off, as on the pass after a download, so a file that still does not fit
        // ends the load.
        videoManager().handleLoadSubtitleFaild();
    }
    toolkit::detach(checkPruneSubtitleFileCache(subtitle->cacheDir.value_or(""), cacheMaximum()));
}

toolkit::Task<void> handleDownloadSubtitleFile(SubtitleInfoPtr subtitle) {
    // Read before the first wait, so that a video change during either request shows up as a
    // different count.
    const std::uint64_t epoch = subtitleVideoEpoch();
    std::string address = subtitle->downloadUrl.value_or("");
    if (address.empty()) {
        const FileDownloadInfo info = co_await subtitleFileDownloadInfo(subtitle->fid.value_or(""));
        if (epoch != subtitleVideoEpoch()) co_return;
        if (info.url) {
            address = *info.url;
            // Kept in the shared subtitle, so a later download of it skips the address request.
            subtitle->downloadUrl = address;
        }
    }
    if (address.empty()) {
        videoManager().handleLoadSubtitleFaild();
        co_return;
    }
    const QString dir = QString::fromStdString(subtitle->cacheDir.value_or(""));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(dir)) {
        videoManager().handleLoadSubtitleFaild();
        co_return;
    }
    const bool downloaded = co_await subtitleFileDownload(
        subtitle->fid.value_or(""), address, subtitle->filePath.value_or(""), subtitle->isSupFormart());
    if (epoch != subtitleVideoEpoch()) co_return;
    if (downloaded) {
        handleLoadSubtitleContent(subtitle, false);
    } else {
        videoManager().handleLoadSubtitleFaild();
    }
}

}  // namespace pelk
