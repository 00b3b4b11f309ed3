/*
 * Feeds lists of command-line arguments to a fresh Args and compares the map that parse() builds
 * with the expected pairs. Lookups through get() are checked on a map parsed the same way.
 * Malformed percent escapes have a test of their own, since they throw part of the way through a
 * list.
 */
#include "pelk_video_paly/args.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/core/errors.h"

namespace {

using Map = std::map<std::string, std::string>;

TEST(Args, ParsingTurnsEachArgumentIntoOnePair) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Map expected;
    };
    // The split at "=" comes before the percent decoding, so "--q=a%3Db" keeps "a=b" while
    // "--q=a=b" keeps just "a".
    const std::vector<Case> cases = {
        {"plain pair", {"--playerId=p1"}, {{"playerId", "p1"}}},
        {"no hyphens", {"env=daily"}, {{"env", "daily"}}},
        {"flag without value", {"--debug"}, {{"debug", "true"}}},
        {"only hyphens", {"--"}, {{"", "true"}}},
        {"empty value", {"--fid="}, {{"fid", ""}}},
        {"empty key", {"--=v"}, {{"", "v"}}},
        {"encoded equals sign", {"--q=a%3Db"}, {{"q", "a=b"}}},
        {"second plain equals cuts the value", {"--q=a=b"}, {{"q", "a"}}},
        {"plus stays", {"--q=a+b"}, {{"q", "a+b"}}},
        {"encoded UTF-8", {"--name=%E8%A7%86%E9%A2%91"}, {{"name", "视频"}}},
        {"define prefix", {"--dart-define=env=pre"}, {{"env", "pre"}}},
        {"define prefix without hyphens", {"dart-define=env=pre"}, {{"env", "pre"}}},
        {"hyphens after the define prefix stay", {"dart-define=--env=pre"}, {{"--env", "pre"}}},
        {"hyphens removed only once", {"----x=1"}, {{"--x", "1"}}},
        {"hyphens only at the start", {"a--b=1"}, {{"a--b", "1"}}},
        {"later pair replaces earlier", {"--uid=1", "--uid=2"}, {{"uid", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pelk::Args args;
        args.parse(c.arguments);
        EXPECT_EQ(args.map(), c.expected);
    }
}

TEST(Args, ABadPercentEscapeStopsParsingThere) {
    // "%C3%28" is well-formed hex, but 0x28 cannot follow 0xC3 in UTF-8, so it is refused like the
    // broken escapes.
    for (const std::string bad : {"--q=%zz", "--q=50%", "--q=%4", "--q=%C3%28"}) {
        SCOPED_TRACE(bad);
        pelk::Args args;
        EXPECT_THROW(args.parse({"--a=1", bad, "--b=2"}), toolkit::FormatError);
        // The pair before the bad argument stays in the map, and "--b=2" after it is not read.
        EXPECT_EQ(args.map(), (Map{{"a", "1"}}));
    }
}

TEST(Args, GetReturnsTheValueOrTheDefault) {
    pelk::Args args;
    args.parse({"--fid=", "--uid=7"});
    EXPECT_EQ(args.get("uid"), "7");
    EXPECT_EQ(args.get("uid", "x"), "7");
    // An empty value counts as present, so the default is not used.
    EXPECT_EQ(args.get("fid", "default"), "");
    EXPECT_EQ(args.get("absent", "default"), "default");
    EXPECT_EQ(args.get("absent"), std::nullopt);
}

}  // namespace
