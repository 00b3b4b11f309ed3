/*
 * Pins what the player window is started with: launchValues turns a play request and a launch
 * context into keys and values, and launchArguments puts the same request on a command line.
 * Feeding those arguments to the window's own parser and comparing the result with the map ties
 * the two ends together. Further tests cover the choice between cloud and local media and the
 * percent encoding.
 */
#include "shell/launch_args.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/args.h"

namespace {

shell::LaunchContext context() {
    shell::LaunchContext c;
    c.socketName = "/tmp/pelk-shell-test";
    c.playerId = "player-1";
    c.screenW = 2560;
    c.screenH = 1440;
    c.t0Ms = 1700000000123;
    return c;
}

// What the window reads back is what the shell meant, whatever the value holds.
TEST(LaunchArguments, TheWindowsParserReadsBackEveryValue) {
    shell::PlayRequest request;
    // Spaces, '+', '=' and non-ASCII letters are what a KEY=VALUE or URL-style decoder could split
    // or change.
    request.target = "/media/视频 1+1=2 (final).mp4";
    request.overrides = {{"userAgent", "Agent/1.0 (X11; a=b; c+d)"}, {"course_id", "c 9"}};
    const auto values = shell::launchValues(request, context());
    pelk::Args parsed;
    parsed.parse(shell::launchArguments(request, context()));
    for (const auto& [key, value] : values) EXPECT_EQ(parsed.get(key), value) << key;
    EXPECT_EQ(parsed.get("bridge"), "/tmp/pelk-shell-test");
    EXPECT_EQ(parsed.get("engine"), "sim");
    EXPECT_EQ(parsed.get("filePath"), request.target);
    EXPECT_EQ(parsed.get("userAgent"), "Agent/1.0 (X11; a=b; c+d)");
}

TEST(LaunchArguments, AFileIdOpensCloudMediaAndAPathLocalMedia) {
    shell::PlayRequest cloud;
    cloud.target = "f0123456789abcdef";
    cloud.audio = true;
    cloud.audioMode = "simple";
    const auto c = shell::launchValues(cloud, context());
    EXPECT_EQ(c.at("type"), "cloud");
    EXPECT_EQ(c.at("fid"), "f0123456789abcdef");
    EXPECT_FALSE(c.contains("filePath"));
    EXPECT_EQ(c.at("action"), "audio");
    EXPECT_EQ(c.at("audioMode"), "simple");

    shell::PlayRequest local;
    local.target = "./clip.mp4";
    const auto l = shell::launchValues(local, context());
    EXPECT_EQ(l.at("type"), "local");
    EXPECT_FALSE(l.contains("fid"));
    EXPECT_EQ(l.at("filePath").front(), '/') << "the window gets an absolute path";
    EXPECT_EQ(l.at("action"), "video");
    // at() throws on a missing key, so the loop demands presence as well as a non-empty value.
    for (const char* key :
         {"playerId", "type", "subType", "from", "width", "height", "screenW", "screenH", "t0"}) {
        EXPECT_FALSE(l.at(key).empty()) << key;
    }
    EXPECT_EQ(l.at("screenW"), "2560");
    EXPECT_EQ(l.at("t0"), "1700000000123");
}

TEST(LaunchArguments, PercentEncodingLeavesOnlyUnreservedCharactersPlain) {
    // Space is byte 0x20, '=' 0x3D and '+' 0x2B; the slash stays as it is.
    EXPECT_EQ(shell::percentEncode("a b=c+d/e~f.g_h-i"), "a%20b%3Dc%2Bd/e~f.g_h-i");
    EXPECT_EQ(shell::percentEncode("%"), "%25");
    // Encoding works on UTF-8 bytes: é is C3 A9, hence two escapes.
    EXPECT_EQ(shell::percentEncode("é"), "%C3%A9");
}

}  // namespace
