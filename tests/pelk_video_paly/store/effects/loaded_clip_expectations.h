#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/utils/common_util.h"
#include "plugins/sim_engine/sim_engine.h"

namespace testenv {

// The engine player was created for the fixture drive's clip of "drive_v4" as the
// fake cloud serves it: its address, the scoped cookie, the referer, the cache key of
// the address path and the statistics text of the source.
inline void expectCreatedForTheFixtureClip(const plugins::SimEngine::Player& p, const std::string& baseUrl,
                                           const std::string& addStat) {
    EXPECT_EQ(p.uri, baseUrl + "/media/drive_other.mp4");
    const auto& headers = p.createArgs["headers"];
    EXPECT_EQ(headers["cookie"], "sess=abc");
    EXPECT_EQ(headers["referer"], pelk::Config::pelkUrl());
    EXPECT_EQ(p.options.at("rw.instance.cache_key"), pelk::CommonUtil::generateMd5("/media/drive_other.mp4"));
    EXPECT_EQ(p.options.at("rw.instance.add_stat"), addStat);
}

}  // namespace testenv
