/*
 * Checks two pure lookups against tables of cases: the option map handed to the engine, and the
 * key under which a user's choices are kept. Each round resets the singletons, installs a fresh
 * remote config holding just that row's values, and compares the result with the row's
 * expectation. The rows therefore do not depend on their order, and a new one needs only its
 * inputs and the full expected result.
 */
#include "pelk_video_paly/store/effects/kestel_options.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/store/effects/user_select_options_key.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"

using pelk::KestelOptions;
using toolkit::Json;

namespace {

pelk::MediaSource optionsSource() {
    pelk::MediaSource source;
    source.type = "video";
    source.subType = "cloud";
    source.from = "103004";
    return source;
}

TEST(KestelOptions, MapFollowsThePlatformAndTheRemoteSwitches) {
    // The type, subtype and origin of optionsSource() come back here as b_type, b_stype and
    // b_from; the text is the same for each platform and each set of switches.
    const std::string stat = "b_type=video&b_stype=cloud&b_from=103004&b_module=8&ks_enable_copy_out_buf=1";
    struct Case {
        const char* name;
        toolkit::Platform platform;
        std::map<std::string, Json> remote;
        KestelOptions expected;
    };
    // Maps are compared whole, so an unexpected extra key fails a row just as a missing one does.
    // Switching off reuse_dltask removes its key, while with both HDR switches false
    // enable_hdr_enhancement_auto stays as "0" and enable_hdr_tone_mapping disappears. The
    // enhancement key is expected on Windows only.
    const std::vector<Case> cases = {
        {"all absent, Windows",
         toolkit::Platform::windows,
         {},
         {{"rw.instance.ks_hwa_enable", "1"},
          {"rw.instance.add_stat", stat},
          {"rw.instance.enable_hdr_enhancement_auto", "1"},
          {"rw.instance.enable_hdr_tone_mapping", "1"},
          {"rw.instance.enable_reuse_dltask", "1"}}},
        {"all absent, macOS",
         toolkit::Platform::macos,
         {},
         {{"rw.instance.ks_hwa_enable", "1"},
          {"rw.instance.add_stat", stat},
          {"rw.instance.enable_hdr_tone_mapping", "1"},
          {"rw.instance.enable_reuse_dltask", "1"}}},
        {"every switch flipped, Windows",
         toolkit::Platform::windows,
         {{"flutter_kestel_hdr_blacklist", false},
          {"flutter_kestel_precise_enable", true},
          {"flutter_kestel_hdr_enable", false},
          {"flutter_kestel_reuse_dltask_enable", false},
          {"flutter_kestel_audio_normalizer_enable", true},
          {"kestel_str", "opaque"},
          {"kestel_audio_renderer_name", "wasapi"}},
         {{"rw.instance.ks_hwa_enable", "1"},
          {"rw.instance.add_stat", stat},
          {"rw.instance.enable_hdr_enhancement_auto", "0"},
          {"rw.instance.enable_precise_seek", "1"},
          {"rw.instance.enable_audio_normalizer", "1"},
          {"rw.instance.kestel_str", "opaque"},
          {"rw.instance.audio_renderer_name", "wasapi"}}},
        {"empty or non-text remote texts are left out",
         toolkit::Platform::linux,
         {{"kestel_str", ""}, {"kestel_audio_renderer_name", 5}},
         {{"rw.instance.ks_hwa_enable", "1"},
          {"rw.instance.add_stat", stat},
          {"rw.instance.enable_hdr_tone_mapping", "1"},
          {"rw.instance.enable_reuse_dltask", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to precede the platform and config set below, or it could undo them.
        toolkit::Singletons::resetAll();
        toolkit::setPlatformForTesting(c.platform);
        auto config = std::make_shared<testenv::MapRemoteConfig>();
        config->values = c.remote;
        pelk::setRemoteConfig(config);
        EXPECT_EQ(pelk::kestelOptions(optionsSource()), c.expected);
    }
}

TEST(UserSelectOptionsKey, SeriesThenFolderUnlessSwitchedOff) {
    struct Case {
        const char* name;
        std::map<std::string, Json> remote;
        pelk::UserSelectKeySource source;
        std::optional<std::string> expected;
    };
    // A series wins over the folder, and without a tab its own id fills the second half, giving
    // "s1_s1". Turning off the series switch yields no key even though "dir" is present, so that
    // switch also stops the fallback to the folder.
    const std::vector<Case> cases = {
        {"series and tab", {}, {"s1", "t2", "dir"}, "s1_t2"},
        {"series without a tab", {}, {"s1", std::nullopt, "dir"}, "s1_s1"},
        {"folder", {}, {std::nullopt, std::nullopt, "dir"}, "dir"},
        {"folder switched off",
         {{"flutter_inherit_in_same_dir_enable", false}},
         {std::nullopt, std::nullopt, "dir"},
         std::nullopt},
        {"everything switched off",
         {{"flutter_inherit_in_series_enable", false}},
         {"s1", "t2", "dir"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        // All rows share one EXPECT line, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        toolkit::Singletons::resetAll();
        auto config = std::make_shared<testenv::MapRemoteConfig>();
        config->values = c.remote;
        pelk::setRemoteConfig(config);
        EXPECT_EQ(pelk::userSelectOptionsKey(c.source), c.expected);
    }
}

}  // namespace
