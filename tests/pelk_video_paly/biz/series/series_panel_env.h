#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "pelk_video_paly/biz/series/widgets/series_panel.h"
#include "pelk_video_paly/biz/series/widgets/series_video_list.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

namespace pelk::testenv_series {

// A series panel at the side panel's width in a 720 px high window, over a series of
// the stand-in cloud.
class SeriesPanelEnv : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
    std::unique_ptr<QWidget> window;
    SeriesPanel* panel = nullptr;

    ~SeriesPanelEnv() override {
        window.reset();
        // Spacing waits and scroll frames of the panel end with it.
        testenv::clock().advance(6000);
    }

    void open(const std::string& seriesId, const std::string& fid) {
        toolkit::Json source = testenv::PlaybackBehaviourEnv::cloudSource(fid);
        source["seriesId"] = seriesId;
        env.launch(source);
        env.run(videoManager().seriesDataSource.initData(seriesId, fid, fid + ".mp4", 0));
        showPanel();
    }
    // The panel over what the video manager holds, in a window `height` px high.
    void showPanel(int height = 720) {
        window = std::make_unique<QWidget>();
        window->resize(354, height);
        panel = new SeriesPanel(window.get());
        panel->setGeometry(0, 0, 354, height);
        window->show();
        env.run(panel->initDone());
        toolkit::drainPosted();
    }
    const CloudVideoSeriesPageState& state() { return panel->seriesStore().state(); }
    SeriesVideoList& list() { return *panel->list(); }
};

}  // namespace pelk::testenv_series
