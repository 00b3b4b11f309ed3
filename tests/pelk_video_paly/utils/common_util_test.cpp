/*
 * Pins the exact results of the shared helpers for ids, hashes, throttling, debouncing and the
 * texts for durations, sizes and file names. The timing tests move a fake clock by hand, so the
 * edge of a window is checked to the millisecond without waiting. Throttle keeps a start time for
 * each id, while debounce has one timer for all callers, and resetting the singletons clears both.
 * The text tests walk through tables of input and expected output and print the input of a failing
 * row.
 */
#include "pelk_video_paly/utils/common_util.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <regex>
#include <vector>

#include "pelk_video_paly/utils/file_name.h"
#include "pelk_video_paly/utils/time_util.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

using pelk::CommonUtil;
using pelk::Json;

namespace {

TEST(CommonUtil, UuidIsEpochMillisFollowedByHex) {
    const std::string id = CommonUtil::uuid();
    const std::string now = std::to_string(toolkit::Clock::nowMs());
    // Thirteen digits are the milliseconds; the rest is a number up to 99999, which is 1869f in
    // hex and so at most five digits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9]{13}[0-9a-f]{1,5}"))) << id;
    // The fake clock stands still between the two calls, so the time read afterwards matches the
    // prefix exactly.
    EXPECT_EQ(id.substr(0, now.size()), now);
    EXPECT_LE(std::stoll(id.substr(now.size()), nullptr, 16), 99999);
}

TEST(CommonUtil, CurrentTimeMillisFollowsTheClock) {
    const double before = CommonUtil::currentTimeMillis();
    testenv::clock().advance(1500);
    EXPECT_EQ(CommonUtil::currentTimeMillis() - before, 1500.0);
}

TEST(CommonUtil, Md5AndCacheKey) {
    EXPECT_EQ(CommonUtil::generateMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CommonUtil::generateMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Text outside ASCII is hashed over its UTF-8 bytes.
    EXPECT_EQ(CommonUtil::generateMd5("你好"), "7eca689f0d3389d9dea66ae112e5cfd7");
    // Only the path counts: another host, scheme or signed query gives the same key.
    const auto key = CommonUtil::generateCacheKey("https://cdn.example.com/v/1/movie.m3u8?sign=abc&t=1");
    // The path enters the hash with its leading slash and without the query.
    EXPECT_EQ(key, CommonUtil::generateMd5("/v/1/movie.m3u8"));
    EXPECT_EQ(CommonUtil::generateCacheKey("http://other.example.org/v/1/movie.m3u8?sign=xyz"), key);
    // An address without a path falls back to the hash of the empty text, so all such addresses
    // share one key.
    EXPECT_EQ(CommonUtil::generateCacheKey("https://cdn.example.com"), CommonUtil::generateMd5(""));
}

// --- throttle -------------------------------------------------------------------

TEST(CommonUtilThrottle, DefaultWindowRunsFirstCallOnlyThenReopensAfter300Ms) {
    int runs = 0;
    CommonUtil::throttle([&] { ++runs; });
    EXPECT_EQ(runs, 1);  // the first call always runs
    testenv::clock().advance(200);
    CommonUtil::throttle([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    testenv::clock().advance(100);  // exactly 300 ms: still inside the window
    CommonUtil::throttle([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    testenv::clock().advance(1);  // 301 ms after the run
    // The refused calls at 200 and 300 ms did not restart the window, or this one would be refused
    // as well.
    CommonUtil::throttle([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

TEST(CommonUtilThrottle, DifferentIdsHaveTheirOwnWindows) {
    std::vector<std::string> ran;
    CommonUtil::throttle([&] { ran.push_back("play"); }, 300, "play");
    CommonUtil::throttle([&] { ran.push_back("toggleAudio"); }, 1000, "toggleAudio");
    CommonUtil::throttle([&] { ran.push_back("play"); }, 300, "play");
    CommonUtil::throttle([&] { ran.push_back("toggleAudio"); }, 1000, "toggleAudio");
    EXPECT_EQ(ran, (std::vector<std::string>{"play", "toggleAudio"}));
    // At 301 ms the window of "play" has passed, while "toggleAudio" is still inside its 1000 ms.
    testenv::clock().advance(301);
    CommonUtil::throttle([&] { ran.push_back("play"); }, 300, "play");
    CommonUtil::throttle([&] { ran.push_back("toggleAudio"); }, 1000, "toggleAudio");
    EXPECT_EQ(ran, (std::vector<std::string>{"play", "toggleAudio", "play"}));
    // Brings the clock to 1001 ms after the first "toggleAudio".
    testenv::clock().advance(700);
    CommonUtil::throttle([&] { ran.push_back("toggleAudio"); }, 1000, "toggleAudio");
    // The last entry was "play" before this call, so finding "toggleAudio" here proves that it
    // ran.
    EXPECT_EQ(ran.back(), "toggleAudio");
}

// Calls without an id share one window, so featureB is refused because featureA has just run.
TEST(CommonUtilThrottle, DefaultIdIsSharedAcrossFeatures) {
    std::vector<std::string> ran;
    CommonUtil::throttle([&] { ran.push_back("featureA"); });
    testenv::clock().advance(100);
    CommonUtil::throttle([&] { ran.push_back("featureB"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"featureA"}));
    // 100 + 201 = 301 ms after featureA, just past the default window.
    testenv::clock().advance(201);
    CommonUtil::throttle([&] { ran.push_back("featureB"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"featureA", "featureB"}));
}

TEST(CommonUtilThrottle, WindowStartsWhenTheActionHasRun) {
    int runs = 0;
    // An action that itself takes 100 ms of clock time.
    CommonUtil::throttle([&] {
        ++runs;
        testenv::clock().advance(100);
    });
    testenv::clock().advance(250);  // 350 ms after the call, 250 after the run ended
    CommonUtil::throttle([&] { ++runs; });
    // Counted from the call, 350 ms would have let the second action run; counted from the end of
    // the first run, 250 ms does not.
    EXPECT_EQ(runs, 1);
}

// Suspends until the test resumes it by hand, so the test decides when the work ends.
struct Gate {
    // Empty until a coroutine suspends on the gate, and then the handle that resumes it.
    std::coroutine_handle<> waiting;
};

// The awaiter may be copied by the task's promise, so it only points at the gate.
struct GateAwaiter {
    Gate* gate;
    // Returning false makes the coroutine suspend each time, even if nothing is left to wait for.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { gate->waiting = h; }
    void await_resume() const noexcept {}
};

// The counter shows how far the task has come: 1 before the gate, 2 after it. The pointers are
// copied into the coroutine's frame, so the task does not need the lambda that started it, but the
// gate and the counter must outlive it.
toolkit::Task<void> countAroundGate(Gate* gate, int* counter) {
    ++*counter;
    GateAwaiter awaiter{gate};
    co_await awaiter;
    ++*counter;
}

TEST(CommonUtilThrottle, TaskActionsStartWithoutWaiting) {
    Gate gate;
    int counter = 0;
    CommonUtil::throttle([&gate, &counter] { return countAroundGate(&gate, &counter); });
    EXPECT_EQ(counter, 1);  // started, and throttle returned while it is suspended
    // Resuming an empty handle is undefined behaviour, so the test stops here if the task never
    // reached the gate.
    ASSERT_TRUE(gate.waiting);
    gate.waiting.resume();
    toolkit::drainPosted();
    EXPECT_EQ(counter, 2);
}

// --- debounce -------------------------------------------------------------------

TEST(CommonUtilDebounce, OneTimerForAllCallersRunsOnlyTheLast) {
    std::vector<std::string> ran;
    CommonUtil::debounce([&] { ran.push_back("featureA"); });
    testenv::clock().advance(100);
    CommonUtil::debounce([&] { ran.push_back("featureB"); });
    // Now at 399 ms: featureA would have run at 300 ms had the second call not replaced it.
    testenv::clock().advance(299);
    EXPECT_TRUE(ran.empty());
    testenv::clock().advance(1);  // 300 ms after the second call
    EXPECT_EQ(ran, (std::vector<std::string>{"featureB"}));
    testenv::clock().advance(1000);
    EXPECT_EQ(ran.size(), 1u);
}

TEST(CommonUtilDebounce, CustomDurationAndActionThatDebouncesAgain) {
    int runs = 0;
    // Captured by reference so that the action can pass itself on; the variable must therefore
    // outlive the last timer.
    std::function<void()> again = [&] {
        ++runs;
        // Sets the timer again from inside its own callback, which must not be lost when that
        // callback returns.
        if (runs < 3) CommonUtil::debounce(again, 50);
    };
    CommonUtil::debounce(again, 50);
    testenv::clock().advance(49);
    EXPECT_EQ(runs, 0);
    testenv::clock().advance(1);
    EXPECT_EQ(runs, 1);
    // Covers two more rounds in one step: the runs fall at 50, 100 and 150 ms.
    testenv::clock().advance(100);
    EXPECT_EQ(runs, 3);
    // The third run sets no new timer, so none may be left over.
    EXPECT_EQ(testenv::clock().pendingTimers(), 0u);
}

TEST(CommonUtilState, ResetDropsThrottleWindowsAndPendingDebounce) {
    int runs = 0;
    CommonUtil::throttle([&] { ++runs; }, 300, "id");
    CommonUtil::debounce([&] { runs += 100; });
    toolkit::Singletons::resetAll();
    CommonUtil::throttle([&] { ++runs; }, 300, "id");  // a fresh startTimeMap
    testenv::clock().advance(1000);                    // the debounce was cancelled
    // Both throttled calls ran at the same clock time, which only the reset allows. A surviving
    // debounce would have made this 102.
    EXPECT_EQ(runs, 2);
}

// --- texts ----------------------------------------------------------------------

TEST(CommonUtil, IsNetworlUrl) {
    // The scheme must stand at the very start, in lower case and with both slashes.
    const std::vector<std::pair<std::optional<std::string>, bool>> rows = {
        {std::nullopt, false},    {"", false},          {"http://a.com/x", true}, {"https://a.com", true},
        {"HTTP://a.com", false},  {"Https://a", false}, {"ftp://a.com", false},   {"/local/file.mp4", false},
        {" http://a.com", false}, {"http:/a", false},
    };
    for (const auto& [url, expected] : rows)
        EXPECT_EQ(CommonUtil::isNetworlUrl(url), expected) << url.value_or("<none>");
}

TEST(CommonUtil, FormatDuration) {
    // Hours appear from 3600 seconds on and may grow past two digits: 360000 / 3600 = 100. A
    // negative value wraps in the seconds, so -1 shows 59.
    const std::vector<std::pair<std::int64_t, std::string>> rows = {
        {0, "00:00"},        {5, "00:05"},          {59, "00:59"},      {60, "01:00"},
        {61, "01:01"},       {3599, "59:59"},       {3600, "01:00:00"}, {3661, "01:01:01"},
        {36000, "10:00:00"}, {360000, "100:00:00"}, {-1, "00:59"},
    };
    for (const auto& [s, text] : rows) EXPECT_EQ(CommonUtil::formatDuration(s), text) << s;
}

TEST(CommonUtil, FormatMs) {
    // Parts of a second are cut off, not rounded. Hours stop at 24 while minutes and seconds keep
    // their own values, so 25 h 1 min 1 s reads "24:01:01". Negative input counts as zero, unlike
    // in formatDuration.
    const std::vector<std::pair<std::int64_t, std::string>> rows = {
        {0, "00:00"},
        {999, "00:00"},
        {1000, "00:01"},
        {59999, "00:59"},
        {61000, "01:01"},
        {600000, "10:00"},
        {3600000, "01:00:00"},
        {3661000, "01:01:01"},
        {36000000, "10:00:00"},
        {24 * 3600000LL + 59 * 60000 + 59000, "24:59:59"},
        {25 * 3600000LL + 61000, "24:01:01"},
        {-5000, "00:00"},
    };
    for (const auto& [ms, text] : rows) EXPECT_EQ(CommonUtil::formatMs(ms), text) << ms;
}

TEST(CommonUtil, FormatFileSize) {
    // Values are rounded to whole units and then shown with ".0": 5000000 bytes are about 4.77 MB
    // and read "5.0 MB". The next unit starts only above its limit, so exactly 1048576 bytes still
    // read "1024.0 KB".
    const std::vector<std::pair<std::int64_t, std::string>> rows = {
        {0, "0.0 KB"},
        {511, "0.0 KB"},
        {512, "1.0 KB"},  // halves away from zero
        {1536, "2.0 KB"},
        {1048576, "1024.0 KB"},
        {1048577, "1.0 MB"},
        {5000000, "5.0 MB"},
        {1073741824, "1024.0 MB"},
        {1073741825, "1.0 G"},
        {3LL * 1073741824 + 536870912, "4.0 G"},
        {-100, "0.0 KB"},
    };
    for (const auto& [b, text] : rows) EXPECT_EQ(CommonUtil::formatFileSize(b), text) << b;
}

TEST(CommonUtil, FileSize) {
    // Here the next unit starts at the limit itself. The choice of decimals looks at the bytes,
    // not at the shown value: 2621440 is a multiple of 1024, so 2.5 MB becomes "3 MB", while 1100
    // / 1024 gives "1.07 KB". PB is the last unit, and 2^60 bytes stay there, with decimals.
    const std::vector<std::pair<Json, std::string>> rows = {
        {Json(0), "0 B"},
        {Json(1023), "1023 B"},
        {Json(-5), "-5 B"},
        {Json(1024), "1 KB"},
        {Json(1100), "1.07 KB"},
        {Json(1152), "1.13 KB"},  // 1.125: ties away from zero
        {Json(1536), "1.50 KB"},
        {Json(1048575), "1024.00 KB"},
        {Json(1048576), "1 MB"},
        {Json(1572864), "2 MB"},  // a multiple of 1024 shows no decimals, 1.5 rounds up
        {Json(2621440), "3 MB"},
        {Json(1073741824), "1 GB"},
        {Json(1LL << 40), "1 TB"},
        {Json(1LL << 50), "1 PB"},
        {Json((1LL << 50) + 1), "1.00 PB"},
        {Json(1LL << 60), "1024.00 PB"},
        {Json("2048"), "2 KB"},
        {Json(" 1100 "), "1.07 KB"},
        {Json(std::uint64_t{4096}), "4 KB"},
    };
    for (const auto& [size, text] : rows) EXPECT_EQ(CommonUtil::fileSize(size), text) << size.dump();
    EXPECT_EQ(CommonUtil::fileSize(std::string("1023")), "1023 B");
    EXPECT_EQ(CommonUtil::fileSize(1536), "1.50 KB");

    // Only whole numbers are accepted, as integers or as text. A floating value is refused even
    // when it is whole, like 1024.0, and so is a text too large for 64 bits.
    for (const Json& bad : {Json("abc"), Json("1.5"), Json(""), Json(1.5), Json(1024.0), Json(nullptr),
                            Json(true), Json::array({1}), Json("99999999999999999999")}) {
        EXPECT_THROW(CommonUtil::fileSize(bad), toolkit::FormatError) << bad.dump();
    }
}

// An element type of the test's own: listToString needs only a resolution member, and other
// members do not matter.
struct Clarity {
    std::string resolution;
    int other = 0;
};
// Covers elements whose resolution may be absent; such an element is written as "null", not
// skipped.
struct MaybeClarity {
    std::optional<std::string> resolution;
};

TEST(CommonUtil, ListToStringJoinsResolutions) {
    EXPECT_EQ(CommonUtil::listToString(std::vector<Clarity>{}), "");
    EXPECT_EQ(CommonUtil::listToString(std::vector<Clarity>{{"1080p"}}), "1080p");
    // Order and duplicates are kept.
    EXPECT_EQ(CommonUtil::listToString(std::vector<Clarity>{{"1080p"}, {"720p"}, {"1080p"}}),
              "1080p|720p|1080p");
    EXPECT_EQ(CommonUtil::listToString(std::vector<MaybeClarity>{{"4k"}, {std::nullopt}}), "4k|null");
}

TEST(FileName, GetFileSuffixAndFullName) {
    // The suffix is the lower-cased text after the last dot of the last path part. Dots in folder
    // names do not count, a closing slash is ignored, and ".bashrc" counts as all suffix.
    const std::vector<std::pair<std::string, std::string>> suffixes = {
        {"/videos/Movie.MKV", "mkv"},
        {"/videos/name.", ""},
        {"/videos/name", ""},
        {"a.tar.GZ", "gz"},
        {"/dir.d/name", ""},
        {".bashrc", "bashrc"},
        {"", ""},
        {"/videos/片名.Mp4", "mp4"},
        {"/videos/clip.mp4/", "mp4"},
    };
    for (const auto& [path, suffix] : suffixes) EXPECT_EQ(pelk::getFileSuffix(path), suffix) << path;

    // A backslash is an ordinary character in these rows, so the Windows path comes back whole.
    // The root "/" is its own name.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"/a/b/c.mp4", "c.mp4"},          {"c.mp4", "c.mp4"}, {"/a/b/", "b"}, {"", ""}, {"/", "/"},
        {"C:\\x\\y.mkv", "C:\\x\\y.mkv"},
    };
    for (const auto& [path, name] : names) EXPECT_EQ(pelk::getFileFullName(path), name) << path;

    // From here on both kinds of slash separate, so the dot in the folder "x.d" no longer yields a
    // suffix.
    toolkit::setPlatformForTesting(toolkit::Platform::windows);
    EXPECT_EQ(pelk::getFileFullName("C:\\x\\y.mkv"), "y.mkv");
    EXPECT_EQ(pelk::getFileSuffix("C:\\x.d\\y"), "");
    EXPECT_EQ(pelk::getFileFullName("C:/x/y.mkv"), "y.mkv");
}

TEST(TimeUtil, Hms) {
    // The rows follow the same rules as formatDuration, including three-digit hours and -1
    // wrapping to "00:59".
    const std::vector<std::pair<std::int64_t, std::string>> rows = {
        {0, "00:00"},       {9, "00:09"},       {59, "00:59"},       {61, "01:01"},         {3599, "59:59"},
        {3600, "01:00:00"}, {3661, "01:01:01"}, {86399, "23:59:59"}, {360000, "100:00:00"}, {-1, "00:59"},
    };
    for (const auto& [s, text] : rows) EXPECT_EQ(pelk::hms(s), text) << s;
}

}  // namespace
