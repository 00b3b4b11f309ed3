/*
 * Feeds texts to the JSON parser and checks the values it builds, the order of their keys and the
 * reasons it gives for refusing a text. Helpers generate deep or wide input, and parsed values are
 * compared mostly through their dumped text, which shows kind and order at once. Refusals are
 * turned into strings, so one table can hold accepted and refused texts side by side. The limits
 * on depth, members and bytes are tried on both sides of their edges.
 */
#include "toolkit/json/json_parse.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "toolkit/core/errors.h"

using toolkit::Json;
using toolkit::JsonLimits;
using toolkit::parseJson;

namespace {

// Depth counts the brackets alone: nested(2) gives [[1]], and the inner value adds no level.
std::string nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// objectOfKeys(3) gives {"k0":0,"k1":1,"k2":2}. Each value equals its position, so a test can
// check order and content from one counter; a count of 0 gives {}.
std::string objectOfKeys(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

// The message of the FormatError a text is refused with, or "accepted".
std::string outcome(const std::string& text, JsonLimits limits = {}) {
    // Only FormatError becomes text. Any other exception escapes and fails the calling test, so a
    // refusal of the wrong type cannot pass as a message.
    try {
        parseJson(text, limits);
        return "accepted";
    } catch (const toolkit::FormatError& e) {
        return e.what();
    }
}

}  // namespace

TEST(JsonParse, ReadsEveryKindAndKeepsKeyOrder) {
    struct Case {
        const char* text;
        const char* dump;
    };
    const std::vector<Case> cases = {
        {"null", "null"},
        {" true ", "true"},
        {"-12", "-12"},
        {"18446744073709551615", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"2.5e3", "2500.0"},
        {R"("a\u00e9\ud83d\ude00\n")", "\"a\u00e9\U0001F600\\n\""},
        {"[]", "[]"},
        {"{}", "{}"},
        {R"({"z":1,"a":[true,null,{"m":"x","b":{}}],"k":-0.5})",
         R"({"z":1,"a":[true,null,{"m":"x","b":{}}],"k":-0.5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseJson(c.text).dump(), c.dump);
    }
    // Integers stay apart from reals.
    EXPECT_TRUE(parseJson("3").is_number_integer());
    EXPECT_TRUE(parseJson("3.0").is_number_float());
}

TEST(JsonParse, ARepeatedKeyTakesTheLastValueAtTheFirstPlace) {
    // "a" stays ahead of "b" although its final value was read later. The rows below replace whole
    // containers: nothing of the earlier object or array may be merged into the new value.
    EXPECT_EQ(parseJson(R"({"a":1,"b":2,"a":3})").dump(), R"({"a":3,"b":2})");
    EXPECT_EQ(parseJson(R"({"a":{"x":[1,2]},"b":2,"a":[{"y":1}]})").dump(), R"({"a":[{"y":1}],"b":2})");
    EXPECT_EQ(parseJson(R"({"a":[1],"a":null})").dump(), R"({"a":null})");

    // Large objects look keys up through their index: the same rule holds there.
    std::string text = objectOfKeys(200);
    // Removes the closing brace so that more members can be appended; the added text brings its
    // own.
    text.pop_back();
    text += R"(,"k5":"five","k199":"last","new":1,"k0":{"again":true}})";
    const Json value = parseJson(text);
    // Of the four appended members three repeat a key and one is new, so 200 becomes 201.
    ASSERT_EQ(value.size(), 201u);
    auto it = value.begin();
    EXPECT_EQ(it.key(), "k0");
    EXPECT_EQ(it.value(), (Json{{"again", true}}));
    EXPECT_EQ(value.at("k5"), "five");
    EXPECT_EQ(value.at("k6"), 6);
    EXPECT_EQ(value.at("k199"), "last");
    // Counting from k0, position 5 still belongs to k5, so replacing its value did not move it to
    // the end.
    EXPECT_EQ(std::next(value.begin(), 5).key(), "k5");
    EXPECT_EQ(std::prev(value.end()).key(), "new");
}

TEST(JsonParse, ALargeObjectKeepsAllItsMembersInOrder) {
    const Json value = parseJson(objectOfKeys(20'000));
    ASSERT_EQ(value.size(), 20'000u);
    std::size_t i = 0;
    for (const auto& [key, item] : value.items()) {
        // Asserting stops at the first mismatch, where an expectation could print thousands of
        // failures.
        ASSERT_EQ(key, "k" + std::to_string(i));
        ASSERT_EQ(item, i);
        ++i;
    }
}

TEST(JsonParse, RefusesMalformedTextAndTextPastALimit) {
    // Depth and member count are lowered to 3 so short texts can reach them; the byte limit keeps
    // its default.
    JsonLimits small;
    small.maxDepth = 3;
    small.maxMembers = 3;
    struct Case {
        std::string text;
        JsonLimits limits;
        std::string expected;
    };
    // Pairs of rows sit on either side of a limit. 64 levels pass and 65 do not; the object under
    // "c" is a fourth level where 3 are allowed. The byte limit counts the quotes: 14 characters
    // make 16 bytes and pass, 15 make 17. 1e400 is refused because a double ends near 1.8e308, and
    // \xff because it never occurs in UTF-8.
    const std::vector<Case> cases = {
        {"", {}, "malformed"},
        {"not json", {}, "malformed"},
        {R"({"a":1,})", {}, "malformed"},
        {"[1] [2]", {}, "malformed"},
        {"\"\xff\"", {}, "malformed"},
        {"1e400", {}, "malformed"},
        {"[1,2", {}, "malformed"},
        {"// note\n1", {}, "malformed"},
        {nested(64), {}, "accepted"},
        {nested(65), {}, "nests deeper than 64 levels"},
        {nested(100'000), {}, "nests deeper than 64 levels"},
        {R"({"a":{"b":{"c":1}}})", small, "accepted"},
        {R"({"a":{"b":{"c":{}}}})", small, "nests deeper than 3 levels"},
        {"[1,2,3]", small, "accepted"},
        {"[1,2,3,4]", small, "JSON array has more than 3 elements"},
        {R"({"a":1,"b":2,"c":3})", small, "accepted"},
        {R"({"a":1,"b":2,"c":3,"d":4})", small, "JSON object has more than 3 members"},
        // Repeated keys are work all the same.
        {R"({"a":1,"a":2,"a":3,"a":4})", small, "JSON object has more than 3 members"},
        {"\"0123456789abcd\"", JsonLimits{64, 100, 16}, "accepted"},
        {"\"0123456789abcde\"", JsonLimits{64, 100, 16}, "JSON text of 17 bytes is longer than 16 bytes"},
        // An inner failure is reported, not the malformed text that follows it.
        {"[[[[" + std::string(20, 'x'), JsonLimits{3, 3, 1000}, "nests deeper than 3 levels"},
    };
    for (const auto& c : cases) {
        // Shortened because the longest text has 200,001 characters.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_NE(outcome(c.text, c.limits).find(c.expected), std::string::npos) << outcome(c.text, c.limits);
    }
}

TEST(JsonParse, TryParseGivesNothingInsteadOfTheError) {
    EXPECT_EQ(toolkit::tryParseJson(R"({"a":[1]})"), (Json{{"a", {1}}}));
    // A parsed null is a result in its own right and must not be confused with the empty optional
    // that stands for a refusal.
    EXPECT_EQ(toolkit::tryParseJson("null"), Json(nullptr));
    EXPECT_FALSE(toolkit::tryParseJson("{").has_value());
    EXPECT_FALSE(toolkit::tryParseJson(nested(100'000)).has_value());
    // The member limit covers array elements too: two exceed the limit of 1, and this refusal also
    // yields nothing instead of throwing.
    EXPECT_FALSE(toolkit::tryParseJson("[1,2]", JsonLimits{64, 1, 100}).has_value());
}

TEST(JsonParse, NestsDeeperThanCountsContainersOnTheDeepestPath) {
    struct Case {
        Json value;
        std::size_t depth;
        bool deeper;
    };
    // Scalars count 0 and an empty array already counts 1. In [1,{"a":[2]}] the deepest path is
    // array, object, array, so it is deeper than 2 but not deeper than 3.
    const std::vector<Case> cases = {
        {Json(1), 0, false},
        {Json("x"), 0, false},
        {Json::array(), 0, true},
        {Json::array(), 1, false},
        {Json{{"a", 1}}, 1, false},
        {parseJson(R"([1,{"a":[2]}])"), 2, true},
        {parseJson(R"([1,{"a":[2]}])"), 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump() + " " + std::to_string(c.depth));
        EXPECT_EQ(toolkit::nestsDeeperThan(c.value, c.depth), c.deeper);
    }
    // A value far deeper than the bound is answered without following it down.
    Json deep = Json::array();
    // Moving wraps the existing value in place; copying would duplicate the whole chain on each
    // pass.
    for (int i = 0; i < 100'000; ++i) deep = Json::array({std::move(deep)});
    EXPECT_TRUE(toolkit::nestsDeeperThan(deep, 64));
}
