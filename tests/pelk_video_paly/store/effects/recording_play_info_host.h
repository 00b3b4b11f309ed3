/*
 * Stands in for the video manager while the play-information loader runs, so that a test can
 * compare the order of a load's effects. The setters log a line and keep the value, the
 * notifications just log, and the getters return what the test placed in the public fields.
 * Resetting the player goes through the production function with this object as its host, so
 * whatever that function calls here lands in the same log.
 */
#pragma once

#include <string>
#include <vector>

#include "pelk_video_paly/store/effects/play_info_host.h"
#include "pelk_video_paly/store/effects/video_play_info_loader.h"

namespace testenv {

// The video manager's side of a load: records every call in order.
class RecordingPlayInfoHost : public pelk::PlayInfoHost {
public:
    pelk::MediaSource source;
    std::vector<std::string> calls;
    std::optional<pelk::FileInfo> fileInfo;
    std::optional<pelk::FileInfo> parentFileInfo;
    std::optional<std::string> title;
    std::optional<std::string> key;

    pelk::MediaSource& mediaSource() override { return source; }
    std::optional<std::string> userSelectOptionsKey() const override { return key; }
    toolkit::Json statBizArgs() const override { return toolkit::Json::object(); }
    void handleRemoveSubtitle() override { calls.push_back("removeSubtitle"); }
    toolkit::Task<void> resetVideoPlayerInfo(std::string fid) override {
        // The reset itself adds no line of its own; it shows up through the host calls it makes.
        // The fid is a by-value parameter and so lives in this coroutine's frame until the await
        // ends.
        co_await pelk::resetVideoPlayerInfo(*this, fid);
    }
    void setFileInfo(std::optional<pelk::FileInfo> info) override {
        // The line is built before the move below empties the argument. Information without a fid
        // logs "fileInfo " with nothing after the space, which stays distinct from "fileInfo none"
        // for no information.
        calls.push_back(info ? "fileInfo " + info->fid.value_or("") : "fileInfo none");
        fileInfo = std::move(info);
    }
    void setParentFileInfo(std::optional<pelk::FileInfo> info) override {
        calls.push_back(info ? "parent " + info->fid.value_or("") : "parent none");
        parentFileInfo = std::move(info);
    }
    void notifyDidUpdateFileInfo() override { calls.push_back("onDidUpdateFileInfo"); }
    void initSeriesDataIfNeed(std::string fid) override { calls.push_back("initSeries " + fid); }
    bool hasSeekPreview() const override { return false; }
    toolkit::Task<void> resetSubtitleState() override {
        calls.push_back("resetSubtitle");
        co_return;
    }
    toolkit::Task<void> resetFileFeatureStates() override {
        calls.push_back("resetFeatures");
        co_return;
    }
    void showEmptyEpisodeList(std::string fid) override { calls.push_back("emptyEpisodes " + fid); }
    toolkit::Task<void> setWindowTitle(std::string text) override {
        calls.push_back("title " + text);
        title = text;
        co_return;
    }
    toolkit::Task<void> refreshShellCookies() override {
        calls.push_back("getCookies");
        co_return;
    }
};

}  // namespace testenv
