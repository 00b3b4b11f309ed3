/*
 * Feeds the lenient JSON readers, the strict JSON encoder and decoder and a few text and time
 * helpers with ordinary and extreme values. One table drives the direct readers and the map
 * getters alike, so both must give the same answers. Later tests cover what a table row cannot
 * show: whether a result is a reference or a copy, how numbers behave at the 64-bit limits, and
 * what happens with very deep nesting. Time moves only when a test advances the clock.
 */
#include "pelk_video_paly/utils/tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

using pelk::Json;
using pelk::JsonKind;
using pelk::StringUtils;
using pelk::Tools;
using pelk::ToolsExt;

namespace {

// One input value and what every reader makes of it. Defaults used in the "with
// default" columns: 40.0 for parseDouble and true for parseBool.
struct ReaderRow {
    const char* label;
    Json value;
    std::string asString;
    // Reals are cut toward zero, so -3.99 gives -3. Text must be a whole integer, decimal or hex,
    // with optional sign and surrounding spaces; "3.5", "1e3" and "12abc" all give 0.
    std::int64_t asInt;
    double asDouble;
    // The default stands in for null, booleans, lists and maps only. Text that is no number gives
    // 0.0 even when a default was passed, as "abc" shows.
    double asDoubleWithDefault;
    // Among integers only 1 is true. Text is true for a few fixed spellings ("True" but not
    // "tRUE"), for "success" in any case, and when it reads as the integer 1, so " 1", "01" and
    // "0x1" count but "1.0" does not.
    bool asBool;
    // The default applies to null, reals, lists and maps. Even the real 1.0 is not looked at and
    // gives the default, while an integer or a text decides for itself: 5 and "no" stay false.
    bool asBoolWithDefaultTrue;
};

// Taken from numeric_limits because the value has no direct literal: the digits are read before
// the minus sign and are already out of range.
const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::vector<ReaderRow> readerRows() {
    return {
        // label, value, parseString, parseInt, parseDouble, parseDouble(40.0), parseBool, parseBool(true)
        {"nothing", Json(nullptr), "", 0, 0.0, 40.0, false, true},
        {"integer 5", Json(5), "5", 5, 5.0, 5.0, false, false},
        {"real 5.0", Json(5.0), "5.0", 5, 5.0, 5.0, false, true},
        {"text 5", Json("5"), "5", 5, 5.0, 5.0, false, false},
        {"real 2", Json(2.0), "2.0", 2, 2.0, 2.0, false, true},
        {"integer 7", Json(7), "7", 7, 7.0, 7.0, false, false},
        {"negative integer", Json(-12), "-12", -12, -12.0, -12.0, false, false},
        {"true", Json(true), "true", 0, 0.0, 40.0, true, true},
        {"false", Json(false), "false", 0, 0.0, 40.0, false, false},
        {"integer 1", Json(1), "1", 1, 1.0, 1.0, true, true},
        {"integer 0", Json(0), "0", 0, 0.0, 0.0, false, false},
        {"integer 2", Json(2), "2", 2, 2.0, 2.0, false, false},
        {"integer -1", Json(-1), "-1", -1, -1.0, -1.0, false, false},
        {"unsigned 1", Json(std::uint64_t{1}), "1", 1, 1.0, 1.0, true, true},
        {"real 1.0", Json(1.0), "1.0", 1, 1.0, 1.0, false, true},
        {"real 3.99", Json(3.99), "3.99", 3, 3.99, 3.99, false, true},
        {"real -3.99", Json(-3.99), "-3.99", -3, -3.99, -3.99, false, true},
        {"real 2.9", Json(2.9), "2.9", 2, 2.9, 2.9, false, true},
        {"real -2.9", Json(-2.9), "-2.9", -2, -2.9, -2.9, false, true},
        {"real 0.1", Json(0.1), "0.1", 0, 0.1, 0.1, false, true},
        {"text t", Json("t"), "t", 0, 0.0, 0.0, true, true},
        {"text T", Json("T"), "T", 0, 0.0, 0.0, true, true},
        {"text true", Json("true"), "true", 0, 0.0, 0.0, true, true},
        {"text True", Json("True"), "True", 0, 0.0, 0.0, true, true},
        {"text TRUE", Json("TRUE"), "TRUE", 0, 0.0, 0.0, true, true},
        {"text tRUE", Json("tRUE"), "tRUE", 0, 0.0, 0.0, false, false},
        {"text y", Json("y"), "y", 0, 0.0, 0.0, true, true},
        {"text YES", Json("YES"), "YES", 0, 0.0, 0.0, true, true},
        {"text yES", Json("yES"), "yES", 0, 0.0, 0.0, false, false},
        {"text success", Json("success"), "success", 0, 0.0, 0.0, true, true},
        {"text Success", Json("Success"), "Success", 0, 0.0, 0.0, true, true},
        {"text SUCCESS", Json("SUCCESS"), "SUCCESS", 0, 0.0, 0.0, true, true},
        {"text sUcCeSs", Json("sUcCeSs"), "sUcCeSs", 0, 0.0, 0.0, true, true},
        {"text 1", Json("1"), "1", 1, 1.0, 1.0, true, true},
        {"text space 1", Json(" 1"), " 1", 1, 1.0, 1.0, true, true},
        {"text +1", Json("+1"), "+1", 1, 1.0, 1.0, true, true},
        {"text 01", Json("01"), "01", 1, 1.0, 1.0, true, true},
        {"text 0x1", Json("0x1"), "0x1", 1, 0.0, 0.0, true, true},
        {"text 1 in spaces", Json("\t 1 \n"), "\t 1 \n", 1, 1.0, 1.0, true, true},
        {"text no", Json("no"), "no", 0, 0.0, 0.0, false, false},
        {"text on", Json("on"), "on", 0, 0.0, 0.0, false, false},
        {"text 0", Json("0"), "0", 0, 0.0, 0.0, false, false},
        {"text 1.0", Json("1.0"), "1.0", 0, 1.0, 1.0, false, false},
        {"empty text", Json(""), "", 0, 0.0, 0.0, false, false},
        {"text 42", Json("42"), "42", 42, 42.0, 42.0, false, false},
        {"text -7 in spaces", Json("  -7  "), "  -7  ", -7, -7.0, -7.0, false, false},
        {"text 0x1F", Json("0x1F"), "0x1F", 31, 0.0, 0.0, false, false},
        {"text 0X1f", Json("0X1f"), "0X1f", 31, 0.0, 0.0, false, false},
        {"text -0x1F", Json("-0x1F"), "-0x1F", -31, 0.0, 0.0, false, false},
        {"text 0x", Json("0x"), "0x", 0, 0.0, 0.0, false, false},
        {"text 3.5", Json("3.5"), "3.5", 0, 3.5, 3.5, false, false},
        {"text 12abc", Json("12abc"), "12abc", 0, 0.0, 0.0, false, false},
        {"text 1 2", Json("1 2"), "1 2", 0, 0.0, 0.0, false, false},
        {"text +-1", Json("+-1"), "+-1", 0, 0.0, 0.0, false, false},
        {"text abc", Json("abc"), "abc", 0, 0.0, 0.0, false, false},
        {"text .5", Json(".5"), ".5", 0, 0.5, 0.5, false, false},
        {"text 1e3", Json("1e3"), "1e3", 0, 1000.0, 1000.0, false, false},
        {"text -2.5E-1", Json("-2.5E-1"), "-2.5E-1", 0, -0.25, -0.25, false, false},
        {"text 1e", Json("1e"), "1e", 0, 0.0, 0.0, false, false},
        {"text int64 min", Json("-9223372036854775808"), "-9223372036854775808", kMin, -9223372036854775808.0,
         -9223372036854775808.0, false, false},
        {"text beyond int64", Json("9223372036854775808"), "9223372036854775808", 0, 9223372036854775808.0,
         9223372036854775808.0, false, false},
        {"text Infinity", Json("-Infinity"), "-Infinity", 0, -std::numeric_limits<double>::infinity(),
         -std::numeric_limits<double>::infinity(), false, false},
        {"list", Json::array({1, 2}), "[1,2]", 0, 0.0, 40.0, false, true},
        {"empty list", Json::array(), "[]", 0, 0.0, 40.0, false, true},
        {"map", Json{{"a", 1}}, "{\"a\":1}", 0, 0.0, 40.0, false, true},
    };
}

TEST(Tools, LenientReadersMapEveryKindToTheirOwn) {
    for (const auto& row : readerRows()) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Tools::parseString(row.value), row.asString);
        EXPECT_EQ(Tools::parseInt(row.value), row.asInt);
        EXPECT_EQ(Tools::parseDouble(row.value), row.asDouble);
        EXPECT_EQ(Tools::parseDouble(row.value, 40.0), row.asDoubleWithDefault);
        EXPECT_EQ(Tools::parseBool(row.value), row.asBool);
        EXPECT_EQ(Tools::parseBool(row.value, true), row.asBoolWithDefaultTrue);
        // Passing false must equal passing nothing, which fixes false as the built-in default.
        EXPECT_EQ(Tools::parseBool(row.value, false), row.asBool);

        // The map getters apply the same readers to the value at a key ...
        const Json map{{"k", row.value}};
        EXPECT_EQ(ToolsExt::getString(map, "k"), row.asString);
        EXPECT_EQ(ToolsExt::getInt(map, "k"), row.asInt);
        EXPECT_EQ(ToolsExt::getBool(map, "k"), row.asBool);
        EXPECT_EQ(ToolsExt::getDouble(map, "k", 40.0), row.asDoubleWithDefault);
    }
    // ... and an absent key reads as nothing.
    const Json map{{"other", 1}};
    EXPECT_EQ(ToolsExt::getString(map, "k"), "");
    EXPECT_EQ(ToolsExt::getInt(map, "k"), 0);
    EXPECT_FALSE(ToolsExt::getBool(map, "k"));
    EXPECT_EQ(ToolsExt::getDouble(map, "k", 40.0), 40.0);
    // A value that is not a map is treated like a map without the key.
    EXPECT_EQ(ToolsExt::getDouble(Json("not a map"), "k"), 0.0);
    EXPECT_TRUE(ToolsExt::at(map, "k").is_null());
    EXPECT_TRUE(ToolsExt::getList(map, "k").empty());
    EXPECT_EQ(ToolsExt::getJsonMap(map, "k"), Json::object());
}

TEST(Tools, ParseDoubleAcceptsNaNText) {
    // NaN is unequal even to itself, so it needs isnan and cannot have a row in the table.
    EXPECT_TRUE(std::isnan(Tools::parseDouble(Json("NaN"))));
    EXPECT_EQ(Tools::parseDouble(Json(" Infinity ")), std::numeric_limits<double>::infinity());
    // Text beyond the range of a double is still a number: too large becomes infinity and too
    // small becomes zero.
    EXPECT_EQ(Tools::parseDouble(Json("1e999")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Tools::parseDouble(Json("1e-999")), 0.0);
}

TEST(Tools, ParseIntOfRealsBeyondRangeStaysAnInteger) {
    // Converting an out-of-range real or NaN to an integer is undefined in C++, so the reader has
    // to test the range before it converts.
    EXPECT_EQ(Tools::parseInt(Json(1e300)), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Tools::parseInt(Json(-1e300)), kMin);
    EXPECT_EQ(Tools::parseInt(Json(std::nan(""))), 0);
    EXPECT_EQ(Tools::parseInt(Json(std::numeric_limits<std::uint64_t>::max())),
              std::numeric_limits<std::int64_t>::max());
}

TEST(Tools, ParseMapAndParseListReturnTheSameObject) {
    Json source{{"list", Json::array({1, 2})}, {"map", Json{{"a", 1}}}};
    const Json& map = Tools::parseMap(source["map"]);
    // The addresses are compared because equal contents would also pass for a copy. The results
    // refer into source, so they are valid only while source lives and its entries stay in place.
    EXPECT_EQ(&map, &source["map"]);
    const Json& list = Tools::parseList(source["list"]);
    EXPECT_EQ(&list, &source["list"]);
    // A change through the source is seen through the result: it is one object.
    source["map"]["b"] = 2;
    EXPECT_EQ(map.at("b"), 2);
    EXPECT_EQ(&ToolsExt::getList(source, "list"), &source["list"]);

    EXPECT_EQ(Tools::parseMap(Json(nullptr)), Json::object());
    // A container of the wrong kind gives an empty one of the right kind, so callers can go
    // through the result without checking.
    EXPECT_EQ(Tools::parseMap(Json::array()), Json::object());
    EXPECT_EQ(Tools::parseList(Json{{"a", 1}}), Json::array());
    EXPECT_EQ(Tools::parseList(Json("x")), Json::array());
}

TEST(Tools, ParseJsonMapCopiesInKeyOrder) {
    Json source = Json::object();
    source["z"] = 1;
    source["a"] = Json::array({"x"});
    Json copy = Tools::parseJsonMap(source);
    EXPECT_EQ(copy, source);
    // "z" was inserted first and stays first: the order kept is that of insertion, not of the
    // alphabet.
    EXPECT_EQ(copy.begin().key(), "z");
    // Unlike parseMap, the result is a copy, and changing it leaves the source alone.
    copy["new"] = true;
    EXPECT_FALSE(source.contains("new"));
    EXPECT_EQ(Tools::parseJsonMap(Json(nullptr)), Json::object());
    EXPECT_EQ(Tools::parseJsonMap(Json::array({1})), Json::object());
}

TEST(Tools, ParseStringListReadsEachElement) {
    const Json list = Json::array({1, nullptr, "text", 2.0, true});
    // Elements go through the same reading as parseString. Null becomes an empty text and is not
    // skipped, so positions match those of the source list.
    EXPECT_EQ(Tools::parseStringList(list), (std::vector<std::string>{"1", "", "text", "2.0", "true"}));
    EXPECT_TRUE(Tools::parseStringList(Json("text")).empty());
    EXPECT_TRUE(Tools::parseStringList(Json(nullptr)).empty());
}

TEST(Tools, TryJsonDecodeGivesOnlyTheExpectedKind) {
    EXPECT_FALSE(pelk::tryJSONDecode("not json").has_value());
    EXPECT_FALSE(pelk::tryJSONDecode("").has_value());
    EXPECT_FALSE(pelk::tryJSONDecode("[1,2]", JsonKind::map).has_value());
    EXPECT_EQ(pelk::tryJSONDecode("[1,2]", JsonKind::list), Json::array({1, 2}));
    EXPECT_EQ(pelk::tryJSONDecode("{\"a\":1}", JsonKind::map), (Json{{"a", 1}}));
    EXPECT_EQ(pelk::tryJSONDecode("{\"a\":1}"), (Json{{"a", 1}}));
    EXPECT_EQ(pelk::tryJSONDecode("5", JsonKind::integer), Json(5));
    // Kinds are strict here, unlike in the lenient readers: 5 is not a real and 5.0 is not an
    // integer.
    EXPECT_FALSE(pelk::tryJSONDecode("5", JsonKind::real).has_value());
    EXPECT_EQ(pelk::tryJSONDecode("5.0", JsonKind::real), Json(5.0));
    EXPECT_FALSE(pelk::tryJSONDecode("5.0", JsonKind::integer).has_value());
    EXPECT_EQ(pelk::tryJSONDecode("\"x\"", JsonKind::text), Json("x"));
    EXPECT_EQ(pelk::tryJSONDecode("true", JsonKind::boolean), Json(true));
    // Valid JSON, yet it gives no value, so a caller cannot tell it from text that failed to
    // parse.
    EXPECT_FALSE(pelk::tryJSONDecode("null").has_value());
    EXPECT_FALSE(pelk::tryJSONDecode("\"\xff\"").has_value());
}

TEST(Tools, TryJsonEncodeNeverThrows) {
    // The real keeps its ".0", so decoding the text again gives a real and not an integer.
    EXPECT_EQ(pelk::tryJSONEncode(Json{{"a", 1}, {"b", 2.0}}), "{\"a\":1,\"b\":2.0}");
    EXPECT_FALSE(pelk::tryJSONEncode(Json("\xff")).has_value());
    // JSON has no way to write NaN, so the whole encoding gives nothing.
    EXPECT_FALSE(pelk::tryJSONEncode(Json::array({std::nan("")})).has_value());
}

TEST(Tools, EqualsIgnoreCase) {
    EXPECT_TRUE(StringUtils::equalsIgnoreCase("Video", std::string("vIDEO")));
    // Needs Unicode case folding; changing ASCII letters alone would leave Ä and ä different.
    EXPECT_TRUE(StringUtils::equalsIgnoreCase("ÄB", std::string("äb")));
    EXPECT_FALSE(StringUtils::equalsIgnoreCase("a", std::nullopt));
    EXPECT_FALSE(StringUtils::equalsIgnoreCase("a", std::string("b")));
}

TEST(Tools, Base64DecodeReadsUtf8AndRejectsBadInput) {
    EXPECT_EQ(StringUtils::base64Decode("5L2g5aW9"), "你好");
    EXPECT_EQ(StringUtils::base64Decode("aGVsbG8="), "hello");
    EXPECT_EQ(StringUtils::base64Decode(""), "");
    // The backslash keeps the two question marks and the bracket from being read as a trigraph in
    // older language modes.
    EXPECT_EQ(StringUtils::base64Decode("Pz8-"), "?\?>");  // the URL-safe alphabet
    EXPECT_THROW(StringUtils::base64Decode("!!!!"), toolkit::FormatError);
    // Spaces inside the input are an error and are not skipped.
    EXPECT_THROW(StringUtils::base64Decode("aGVs bG8="), toolkit::FormatError);
    EXPECT_THROW(StringUtils::base64Decode("/w=="), toolkit::FormatError);  // 0xFF is not UTF-8
    EXPECT_THROW(StringUtils::base64Decode("wK8="), toolkit::FormatError);  // overlong encoding
    EXPECT_THROW(StringUtils::base64Decode("7aCA"), toolkit::FormatError);  // a lone surrogate
}

TEST(Tools, CostIsMillisecondsSinceAPoint) {
    const auto now = toolkit::Clock::nowMs();
    EXPECT_EQ(pelk::cost(now), 0);
    testenv::clock().advance(250);
    EXPECT_EQ(pelk::cost(now), 250);
    // A point in the future gives a negative cost; it is not raised to zero.
    EXPECT_EQ(pelk::cost(toolkit::Clock::nowMs() + 10), -10);
}

TEST(Tools, ConsoleWritesNothingAndCompletes) {
    testenv::waitFor(pelk::DovrConsole::info("x", std::string("tag")));
    testenv::waitFor(pelk::DovrConsole::error("x"));
    EXPECT_EQ(pelk::milliSecond(5), 5);
    // Both helpers return milliseconds, so second multiplies by 1000 and milliSecond hands its
    // argument back.
    EXPECT_EQ(pelk::second(2), 2000);
}

TEST(Tools, IntegersFromHostileValuesStayInRange) {
    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The largest int64 has no exact double and rounds up to this value. A range check therefore
    // has to refuse 2^63 itself, not only what lies above it.
    const double two63 = 9223372036854775808.0;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        Json value;
        std::int64_t expected;
    };
    // Reals out of range stop at the nearest limit, while text out of range counts as unreadable
    // and gives 0. Next to 2^63 doubles are 1024 apart, so the real just below it is
    // 9223372036854774784. Hex text fills the 64 bits as a pattern, which makes sixteen F digits
    // -1; a seventeenth digit no longer fits and gives 0.
    const std::vector<Case> cases = {
        {"1e30", Json(1e30), kMax},
        {"-1e30", Json(-1e30), kMin},
        {"infinity", Json(inf), kMax},
        {"-infinity", Json(-inf), kMin},
        {"NaN", Json(std::nan("")), 0},
        {"2^63", Json(two63), kMax},
        {"-2^63", Json(-two63), kMin},
        {"the real below 2^63", Json(std::nextafter(two63, 0.0)), 9223372036854774784},
        {"the real above -2^63", Json(std::nextafter(-two63, 0.0)), -9223372036854774784},
        {"largest unsigned", Json(std::numeric_limits<std::uint64_t>::max()), kMax},
        {"digits past the range", Json("9223372036854775808"), 0},
        {"digits of the minimum", Json("-9223372036854775808"), kMin},
        {"forty digits", Json(std::string(40, '9')), 0},
        {"exponent text", Json("1e30"), 0},
        {"infinity text", Json("-Infinity"), 0},
        {"NaN text", Json("NaN"), 0},
        {"sixteen hex digits", Json("0xFFFFFFFFFFFFFFFF"), -1},
        {"seventeen hex digits", Json("0x1FFFFFFFFFFFFFFFF"), 0},
        {"negative hex of the minimum", Json("-0x8000000000000000"), kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Tools::parseInt(c.value), c.expected);
        EXPECT_EQ(ToolsExt::getInt(Json{{"k", c.value}}, "k"), c.expected);
    }
}

TEST(Tools, DurationsFromHostileIntegersSaturate) {
    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The smallest number of seconds that overflows: 9223372036854776 times 1000 is just past the
    // maximum of 9223372036854775807.
    EXPECT_EQ(pelk::second(kMax / 1000 + 1), kMax);
    EXPECT_EQ(pelk::second(kMax), kMax);
    // Division cuts toward zero, so one less is the first value whose product falls below the
    // minimum.
    EXPECT_EQ(pelk::second(kMin / 1000 - 1), kMin);
    EXPECT_EQ(pelk::second(-3), -3000);
    testenv::clock().advance(1000);
    // Subtracting the minimum would pass the maximum, so the result stops there. Subtracting the
    // maximum from the current time still fits and is exact.
    EXPECT_EQ(pelk::cost(kMin), kMax);
    EXPECT_EQ(pelk::cost(kMax), toolkit::Clock::nowMs() - kMax);
}

// A value nested far deeper than any text the app accepts, built in the process (in
// place: a copy of it would itself overflow the stack).
Json deepList(int depth) {
    Json value = Json::array();
    Json* inner = &value;
    // Starts at 1 because the outermost list is already one level, so deepList(64) has 64 pairs of
    // brackets. Each list receives a single element, so the pointer to the newest one is not
    // disturbed by later steps.
    for (int i = 1; i < depth; ++i) inner = &inner->emplace_back(Json::array());
    return value;
}

TEST(Tools, ReadersGiveTheFallbackForValuesNestedTooDeep) {
    const Json deep = deepList(100'000);
    EXPECT_EQ(Tools::parseString(deep), "");
    EXPECT_FALSE(pelk::tryJSONEncode(deep).has_value());
    const Json list = Json::array({deepList(100'000), 1});
    // Only the element that is too deep falls back to empty text; its neighbour is still read.
    EXPECT_EQ(Tools::parseStringList(list), (std::vector<std::string>{"", "1"}));
    const Json map = Json{{"a", 1}, {"deep", deepList(100'000)}};
    // The copy is all or nothing: one entry that is too deep costs the whole map, including the
    // plain "a".
    EXPECT_EQ(Tools::parseJsonMap(map), Json::object());
    EXPECT_EQ(ToolsExt::getString(map, "deep"), "");
    // Up to the bound the readers work as before.
    const Json fine = deepList(64);
    EXPECT_EQ(Tools::parseString(fine), std::string(64, '[') + std::string(64, ']'));
    // The map counts as a level too, so 63 lists inside it make 64 in all.
    EXPECT_EQ(Tools::parseJsonMap(Json{{"k", deepList(63)}}).at("k"), deepList(63));
}

TEST(Tools, TryJsonDecodeRefusesTextPastTheLimits) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_FALSE(pelk::tryJSONDecode(deep).has_value());
    // Depth inside a map's value counts as well, so a shallow outer map does not help.
    EXPECT_FALSE(pelk::tryJSONDecode("{\"a\":" + deep + "}", JsonKind::map).has_value());
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    // 64 levels are still accepted, the same depth the readers above manage.
    EXPECT_EQ(pelk::tryJSONDecode(deepest, JsonKind::list), deepList(64));
}

}  // namespace
