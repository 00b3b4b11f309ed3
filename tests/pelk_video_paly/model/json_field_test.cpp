/*
 * Tests the json_field readers, which fetch one key of a JSON object as a given kind. Readers of
 * single values and integer lists are wrapped to return JSON, so that one parameterized test can
 * run them all from a table of input and expected text. Nested records and record lists are tested
 * separately through a small Point type. Throughout, an absent or null key gives no value, while a
 * value of another kind throws a TypeError.
 */
#include "pelk_video_paly/model/json_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using toolkit::Json;

template <class T>
Json write(const std::optional<T>& value) {
    if (!value) return nullptr;
    if constexpr (std::is_same_v<T, Number>)
        return std::visit([](auto number) { return Json(number); }, *value);
    else
        return Json(*value);
}

// Reads key "k" of {"k": value} (or of {} when the value is absent) with one reader and
// writes the result back as JSON, so that every reader fits one table.
using Reader = std::function<Json(const Json&)>;

const Reader kText = [](const Json& o) { return write(json_field::text(o, "k")); };
const Reader kInteger = [](const Json& o) { return write(json_field::integer(o, "k")); };
const Reader kReal = [](const Json& o) { return write(json_field::real(o, "k")); };
const Reader kNumber = [](const Json& o) { return write(json_field::number(o, "k")); };
const Reader kBoolean = [](const Json& o) { return write(json_field::boolean(o, "k")); };
const Reader kIntegerList = [](const Json& o) {
    auto list = json_field::integerList(o, "k");
    // An absent list becomes null, which keeps it distinct from an empty list, written as [].
    return list ? Json(*list) : Json(nullptr);
};

struct ReaderCase {
    // Used as the suffix of the generated test name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    Reader reader;
    const char* value;     // JSON text; nullptr for an absent key
    const char* expected;  // JSON text of the result; nullptr for a TypeError
};

class JsonFieldReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(JsonFieldReaders, ReadsTheKindOrFailsNamingTheKey) {
    const ReaderCase& c = GetParam();
    Json object = Json::object();
    // A nullptr value leaves the object as {}, whereas the text "null" stores {"k": null}. Both
    // must read as no value, but they are separate cases.
    if (c.value) object["k"] = Json::parse(c.value);
    if (!c.expected) {
        try {
            c.reader(object);
            FAIL() << "no TypeError for " << c.value;
        } catch (const toolkit::TypeError& e) {
            // The closing quote is left out of the search, so a message that names a list element
            // with something after the k, such as "k[]", matches as well.
            EXPECT_NE(std::string(e.what()).find("\"k"), std::string::npos) << e.what();
        }
        // Failing cases must stop here, because expected is nullptr and cannot be parsed below.
        return;
    }
    const Json result = c.reader(object);
    const Json expected = Json::parse(c.expected);
    EXPECT_EQ(result, expected);
    // Integers and reals are different kinds even where equal in value.
    EXPECT_EQ(result.is_number_float(), expected.is_number_float()) << result.dump();
}

// The integer limits are those of a signed 64-bit value. -9223372036854775808 is the minimum and
// is read, but 9223372036854775808 is one above the maximum and must throw instead of wrapping to
// a negative number. An exponent makes a real even when the value is whole, so 1e3 fails as an
// integer and reads as 1000.0 as a real.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JsonFieldReaders,
    ::testing::Values(ReaderCase{"TextReadsString", kText, R"("a")", R"("a")"},
                      ReaderCase{"TextAbsent", kText, nullptr, "null"},
                      ReaderCase{"TextNull", kText, "null", "null"},
                      ReaderCase{"TextRejectsNumber", kText, "1", nullptr},
                      ReaderCase{"TextRejectsBool", kText, "false", nullptr},
                      ReaderCase{"IntegerReadsInteger", kInteger, "-7", "-7"},
                      ReaderCase{"IntegerAbsent", kInteger, nullptr, "null"},
                      ReaderCase{"IntegerReadsSignedMinimum", kInteger, "-9223372036854775808",
                                 "-9223372036854775808"},
                      ReaderCase{"IntegerRejectsAboveSignedRange", kInteger, "9223372036854775808", nullptr},
                      ReaderCase{"IntegerRejectsReal", kInteger, "7.0", nullptr},
                      ReaderCase{"IntegerRejectsExponent", kInteger, "1e3", nullptr},
                      ReaderCase{"IntegerRejectsText", kInteger, R"("7")", nullptr},
                      ReaderCase{"IntegerRejectsBool", kInteger, "true", nullptr},
                      ReaderCase{"RealReadsReal", kReal, "2.5", "2.5"},
                      ReaderCase{"RealReadsExponent", kReal, "1e3", "1000.0"},
                      ReaderCase{"RealRejectsInteger", kReal, "2", nullptr},
                      ReaderCase{"RealRejectsText", kReal, R"("2.5")", nullptr},
                      ReaderCase{"NumberKeepsInteger", kNumber, "2", "2"},
                      ReaderCase{"NumberKeepsReal", kNumber, "2.0", "2.0"},
                      ReaderCase{"NumberNull", kNumber, "null", "null"},
                      ReaderCase{"NumberRejectsText", kNumber, R"("2")", nullptr},
                      ReaderCase{"BooleanReadsBool", kBoolean, "false", "false"},
                      ReaderCase{"BooleanRejectsOne", kBoolean, "1", nullptr},
                      ReaderCase{"BooleanRejectsText", kBoolean, R"("true")", nullptr},
                      ReaderCase{"ListReadsIntegers", kIntegerList, "[0, 1000, 2000]", "[0, 1000, 2000]"},
                      ReaderCase{"ListAbsent", kIntegerList, nullptr, "null"},
                      ReaderCase{"ListRejectsRealElement", kIntegerList, "[0, 1.5]", nullptr},
                      ReaderCase{"ListRejectsObject", kIntegerList, "{}", nullptr}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct Point {
    std::optional<std::int64_t> x;
    static Point fromJson(const Json& json) {
        // Checked before any key is looked up, so an array or a text throws here instead of
        // passing for a Point without x.
        json_field::requireObject(json, "Point");
        return {json_field::integer(json, "x")};
    }
};

TEST(JsonFieldRecords, NestedRecordAndListFollowTheSameRule) {
    const Json reply = Json::parse(R"({"one": {"x": 1}, "many": [{"x": 2}, {}], "none": null})");
    EXPECT_EQ(json_field::record<Point>(reply, "one")->x, 1);
    EXPECT_FALSE(json_field::record<Point>(reply, "none"));
    EXPECT_FALSE(json_field::recordList<Point>(reply, "absent"));
    const auto many = json_field::recordList<Point>(reply, "many");
    // The empty object {} still counts as an element: it gives a Point without x and is not
    // dropped, so positions in the list are kept.
    ASSERT_EQ(many->size(), 2u);
    EXPECT_EQ((*many)[0].x, 2);
    EXPECT_FALSE((*many)[1].x);
}

// A wrong kind is never skipped. The entry 3 fails the whole list although the entry before it is
// good, and the text "1" for x fails the record around it.
TEST(JsonFieldRecords, WrongKindsOfRecordsFail) {
    const Json reply = Json::parse(R"({"text": "x", "list": [{"x": 1}, 3], "one": {"x": "1"}})");
    EXPECT_THROW(json_field::record<Point>(reply, "text"), toolkit::TypeError);
    EXPECT_THROW(json_field::recordList<Point>(reply, "text"), toolkit::TypeError);
    EXPECT_THROW(json_field::recordList<Point>(reply, "list"), toolkit::TypeError);
    EXPECT_THROW(json_field::record<Point>(reply, "one"), toolkit::TypeError);
    EXPECT_THROW(Point::fromJson(Json::array()), toolkit::TypeError);
}

}  // namespace
}  // namespace pelk
