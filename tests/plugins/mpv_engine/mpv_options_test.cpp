/*
 * Checks three translations into mpv's terms: player options to property writes, request headers
 * to header fields, and a stream address with its headers to network options. Input that does not
 * fit is dropped rather than reported, so the result is an empty optional or a shorter list.
 */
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
    // Values are converted as well as renamed: a subtitle offset of -1500 ms becomes a sub-delay
    // of -1.5 s, and track -1 becomes "no" while -2 is refused. The offset must be a whole number,
    // so "1.5" is refused. mpv's own names, hwdec and speed, do not count as keys.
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
        // Ends the test on a mismatch, so the reads below never go through an empty optional.
        ASSERT_EQ(write.has_value(), c.expected.has_value());
        if (!write) continue;
        EXPECT_EQ(write->name, c.expected->first);
        EXPECT_EQ(write->value, c.expected->second);
    }
}

TEST(MpvOptions, HeaderFieldsKeepOnlyWellFormedTextHeaders) {
    // Only user-agent survives: cookie is left out though well formed, x-split holds a line break
    // that would start a second header, x:colon has a colon in its name and x-number is not text.
    const auto fields = plugins::mpv::headerFields(toolkit::Json{{"cookie", "a=1; b=2"},
                                                                 {"x-split", "v\nx-two: 1"},
                                                                 {"x:colon", "v"},
                                                                 {"x-number", 5},
                                                                 {"user-agent", "pelk, v1"}});
    EXPECT_EQ(fields, (std::vector<std::string>{"user-agent: pelk, v1"}));
    EXPECT_TRUE(plugins::mpv::headerFields(nullptr).empty());
}

// The cookie goes to FFmpeg as lines for the stream's own host, which a redirect elsewhere does not match.
TEST(MpvOptions, NetworkStreamsGetWebProtocolsOnlyAndCookiesForTheirOwnHost) {
    using Options = std::vector<std::pair<std::string, std::string>>;
    // Cut at the semicolons this gives a=1, b=x=y, a piece with a line break inside and a piece
    // without a name; only the first two are kept.
    const auto headers = toolkit::Json{{"Cookie", "a=1; b=x=y;bad\nc=3; =v"}, {"referer", "https://web/"}};
    const std::pair<std::string, std::string> whitelist{"protocol_whitelist", "http,https,tls,tcp,crypto"};
    struct Case {
        const char* target;
        Options expected;
    };
    // The port stays part of the cookie's domain, and local files get no options, not even the
    // whitelist.
    const Case cases[] = {
        {"https://cdn.example/v.m3u8?sign=1",
         {whitelist, {"cookies", "a=1; domain=cdn.example; path=/\nb=x=y; domain=cdn.example; path=/"}}},
        {"http://127.0.0.1:8765/v.mp4",
         {whitelist,
          {"cookies", "a=1; domain=127.0.0.1:8765; path=/\nb=x=y; domain=127.0.0.1:8765; path=/"}}},
        {"/home/u/local.mkv", {}},
        {"file:///home/u/local.mkv", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugins::mpv::networkStreamOptions(c.target, headers), c.expected) << c.target;
    EXPECT_EQ(plugins::mpv::networkStreamOptions("https://cdn.example/v.mp4", nullptr), (Options{whitelist}));
}
