/*
 * Compares the statistics arguments as dumped text, so that the order of the keys is checked along
 * with their values, once for a full description and once for nearly empty inputs.
 */
#include "pelk_video_paly/store/effects/stat_biz_args.h"

#include <gtest/gtest.h>

using toolkit::Json;

namespace {

TEST(StatBizArgs, DescribesTheSeriesAndTheFileInOrder) {
    pelk::FileInfo info;
    info.fid = "f1";
    info.fileName = "a.mp4";
    info.formatType = "video/mp4";
    // The structure is expected as one unquoted string: the key k with 1 reads "k: 1", while the
    // floating-point 2.0 keeps its decimal.
    info.fileStruct =
        Json{{"fir_source", "upload"}, {"nested", {{"k", 1}, {"r", 2.0}}}, {"list", {"a", true}}};
    pelk::StatBizInputs inputs{"s1", "剧集", info, true, 93};
    EXPECT_EQ(
        pelk::statBizArgs(inputs).dump(),
        R"({"is_collection":"1","collection_title":"剧集","file_id":"f1","file_type":"video","title":"a.mp4",)"
        R"("format":"video/mp4","file_source":"","file_struct":"{fir_source: upload, nested: {k: 1, r: 2.0}, )"
        R"(list: [a, true]}","duration":"93"})");

    pelk::StatBizInputs nothing;
    // An empty series id counts as no collection, and 93 seconds given without file information
    // still come out as a duration of "0".
    nothing.seriesId = "";
    nothing.durationInSeconds = 93;
    EXPECT_EQ(pelk::statBizArgs(nothing).dump(),
              R"({"is_collection":"0","collection_title":"","file_id":"","file_type":"video","title":"",)"
              R"("format":"","file_source":"","file_struct":"","duration":"0"})");
}

}  // namespace
