#include "plugins/mpv_engine/mpv_options.h"

#include <gtest/gtest.h>

using plugins::mpv::propertyForOption;
using plugins::mpv::PropertyValue;

namespace {

struct OptionCase {
    const char* key;
    const char* value;
    std::optional<std::pair<std::string, PropertyValue>> expected;
};

}  // namespace

TEST(MpvOptions, OnlyListedKeysWithValuesThatParseBecomePropertyWrites) {
    using W = std::pair<std::string, PropertyValue>;
    const OptionCase cases[] = {
        {"rw.instance.set_playback_speed", "1.5", W{"speed", 1.5}},
        {"rw.instance.set_playback_speed", "0", std::nullopt},
        {"rw.instance.set_playback_speed", "nan", std::nullopt},
        {"rw.instance.set_playback_speed", "2x", std::nullopt},
        {"rw.instance.select_audio", "2", W{"aid", std::int64_t{2}}},
        {"rw.instance.select_subtitle", "-1", W{"sid", std::string("no")}},
        {"rw.instance.select_subtitle", "-2", std::nullopt},
        {"rw.instance.select_subtitle", "auto", std::nullopt},
        {"rw.instance.precise_seek", "1", W{"hr-seek", std::string("yes")}},
        {"rw.instance.enable_precise_seek", "0", W{"hr-seek", std::string("no")}},
        {"rw.instance.subtitle_time_diff_ms", "-1500", W{"sub-delay", -1.5}},
        {"rw.instance.subtitle_time_diff_ms", "1.5", std::nullopt},
        {"rw.instance.full_screen", "true", W{"fullscreen", true}},
        {"rw.instance.ks_hwa_enable", "1", std::nullopt},
        {"hwdec", "vaapi", std::nullopt},
        {"speed", "2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const auto write = propertyForOption(c.key, c.value);
        ASSERT_EQ(write.has_value(), c.expected.has_value());
        if (!write) continue;
        EXPECT_EQ(write->name, c.expected->first);
        EXPECT_EQ(write->value, c.expected->second);
    }
}

TEST(MpvOptions, HeaderFieldsKeepOnlyWellFormedTextHeaders) {
    const auto fields = plugins::mpv::headerFields(toolkit::Json{{"cookie", "a=1; b=2"},
                                                                 {"x-split", "v\nx-two: 1"},
                                                                 {"x:colon", "v"},
                                                                 {"x-number", 5},
                                                                 {"user-agent", "pelk, v1"}});
    EXPECT_EQ(fields, (std::vector<std::string>{"cookie: a=1; b=2", "user-agent: pelk, v1"}));
    EXPECT_TRUE(plugins::mpv::headerFields(nullptr).empty());
}
