/*
 * Checks how JSON messages from the engine become VideoEvent values. The main decoder picks the
 * kind from the "event" key and fills the fields which that kind uses, and a second decoder
 * accepts a much smaller set of names. Both treat an unfamiliar name as an unknown event, but a
 * payload of the wrong shape as a FormatError.
 */
#include "vell_video_plugin/api/video_event.h"

#include <gtest/gtest.h>

#include "toolkit/core/errors.h"

using namespace vell;
using toolkit::Json;

TEST(DecodeVideoEvent, MapsKindsAndFillsTheirFields) {
    const auto init = decodeVideoEvent(Json{{"event", "initialized"}, {"duration", 5000}, {"width", 1920}});
    EXPECT_EQ(init.eventType, VideoEventType::initialized);
    EXPECT_EQ(init.duration, milliseconds(5000));
    // A missing height is read as 0 instead of failing, and the whole message stays available in
    // the map.
    EXPECT_EQ(init.size, (Size{1920.0, 0.0}));
    EXPECT_EQ((*init.map)["width"], 1920);

    const auto start = decodeVideoEvent(Json{{"event", "onStart"}, {"x", 1}});
    EXPECT_EQ(start, VideoEvent{VideoEventType::onStart});
    // The extra "x" is dropped: a start event carries no map, so it equals a bare VideoEvent of
    // that kind.
    EXPECT_FALSE(start.map.has_value());

    EXPECT_EQ(decodeVideoEvent(Json{{"event", "foo"}}).eventType, VideoEventType::unknown);
    EXPECT_EQ(decodeVideoEvent(Json{{"no-event", 1}}).eventType, VideoEventType::unknown);

    const auto frame = decodeVideoEvent(Json{{"event", "firstFrame"}, {"width", 640.5}, {"height", 360}});
    EXPECT_EQ(frame.size, (Size{640.5, 360.0}));

    const auto buffered = decodeVideoEvent(
        Json{{"event", "bufferingUpdate"}, {"values", Json::array({{0, 1000}, {2000, 2500}})}});
    ASSERT_TRUE(buffered.buffered.has_value());
    // Each inner pair is a start and an end in milliseconds, so {2000, 2500} becomes the range
    // from 2 s to 2.5 s.
    EXPECT_EQ(*buffered.buffered, (std::vector<DurationRange>{{milliseconds(0), milliseconds(1000)},
                                                              {milliseconds(2000), milliseconds(2500)}}));

    const auto hdr = decodeVideoEvent(Json{{"event", "onHDRStatus"}, {"status", 1}});
    EXPECT_EQ(hdr.eventType, VideoEventType::onHDRStatus);
    EXPECT_EQ(*hdr.map, (Json{{"event", "onHDRStatus"}, {"status", 1}}));
}

TEST(DecodeVideoEvent, EqualityIgnoresThePayloadMap) {
    const auto a = decodeVideoEvent(Json{{"event", "onError"}, {"code", 1}});
    const auto b = decodeVideoEvent(Json{{"event", "onError"}, {"code", 2}});
    // The codes differ, so code that needs to notice a changed payload must compare the maps
    // itself.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, decodeVideoEvent(Json{{"event", "onStat"}}));
}

TEST(DecodeVideoEvent, MalformedEventsAreFormatErrors) {
    // Covers payloads that are not objects, a duration that is missing, fractional or text, a
    // width that is text, and buffered values that are missing, not a list, too short or
    // fractional. Sizes may have fractions, but milliseconds may not.
    const Json cases[] = {
        Json(42),
        Json::array({"initialized"}),
        Json{{"event", "initialized"}, {"width", 1}},
        Json{{"event", "initialized"}, {"duration", 12.5}},
        Json{{"event", "initialized"}, {"duration", "100"}},
        Json{{"event", "initialized"}, {"duration", 100}, {"width", "wide"}},
        Json{{"event", "bufferingUpdate"}, {"values", 3}},
        Json{{"event", "bufferingUpdate"}},
        Json{{"event", "bufferingUpdate"}, {"values", Json::array({Json::array({0})})}},
        Json{{"event", "bufferingUpdate"}, {"values", Json::array({Json::array({0, 1.5})})}},
    };
    for (const auto& c : cases) EXPECT_THROW(decodeVideoEvent(c), toolkit::FormatError) << c.dump();
}

TEST(DecodeExtendEvent, KnowsOnlyStatisticsAndDestroy) {
    const auto stat = decodeExtendEvent(Json{{"event", "onStat"}, {"play_time", 1}});
    EXPECT_EQ(stat.eventType, VideoEventType::onStat);
    EXPECT_EQ((*stat.map)["play_time"], 1);
    EXPECT_EQ(decodeExtendEvent(Json{{"event", "onDestroy"}}).eventType, VideoEventType::onDestroy);
    // An unsupported name gives unknown here, while the bare string below throws because it is not
    // an object.
    EXPECT_EQ(decodeExtendEvent(Json{{"event", "onError"}}).eventType, VideoEventType::unknown);
    EXPECT_THROW(decodeExtendEvent(Json("onStat")), toolkit::FormatError);
}
