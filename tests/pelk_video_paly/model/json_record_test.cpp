/*
 * Tests the table-driven mapping between C++ structs and JSON objects. A table names a record and
 * lists its keys with the members they fill; readRecord walks JSON into a struct through it, and
 * writeRecord goes the other way. The Sample table covers the kinds of member, the Reply table
 * covers conditional, required, defaulted and read-only keys, and Labelled covers a base record
 * inside a table. The tests check values, key order, number kinds and the key that an error names.
 */
#include "pelk_video_paly/model/json_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using namespace json_record;

// Lists the keys in stored order, so that order can be checked apart from the values.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Having both fromJson and toJson lets this record be nested in other tables. Their bodies come
// after the table, because they use it and it in turn needs the members declared here.
struct RecordPoint {
    std::optional<std::int64_t> x;

    static RecordPoint fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const RecordPoint&) const = default;
};

// The table is built once, on first use, and then shared by reference, so readers and writers work
// from the same list of keys.
const Table<RecordPoint>& recordPointTable() {
    static const Table<RecordPoint> table{"Point", {field("x", &RecordPoint::x)}};
    return table;
}

RecordPoint RecordPoint::fromJson(const Json& json) {
    return readRecord(json, recordPointTable());
}

Json RecordPoint::toJson() const {
    return writeRecord(*this, recordPointTable());
}

// One member of every kind a table knows.
struct Sample {
    std::optional<std::string> name;
    std::optional<std::int64_t> count;
    std::optional<double> ratio;
    std::optional<bool> on;
    std::optional<Number> amount;
    std::optional<RecordPoint> point;
    std::optional<std::vector<RecordPoint>> points;
    // Neither this member nor times is an optional, so neither can hold "no value": their keys
    // must be present and not null when read.
    RecordPoint origin;
    std::vector<std::int64_t> times;
    std::int64_t lenient = 0;

    bool operator==(const Sample&) const = default;
};

// The order of the entries is also the order of the written keys. The custom entry brings its own
// reading function in place of the strict rule for its type.
const Table<Sample>& sampleTable() {
    static const Table<Sample> table{
        "Sample",
        {
            field("name", &Sample::name),
            field("count", &Sample::count),
            field("ratio", &Sample::ratio),
            field("on", &Sample::on),
            field("amount", &Sample::amount),
            field("point", &Sample::point),
            field("points", &Sample::points),
            field("origin", &Sample::origin),
            field("times", &Sample::times),
            custom("lenient", &Sample::lenient, Tools::parseInt),
        },
    };
    return table;
}

// The keys follow the table's order, since the round trip compares key order too. The ratio must
// be written as 2.0, because a plain 2 would be an integer and fail.
Json sampleJson() {
    return Json::parse(R"({"name": "n", "count": 3, "ratio": 2.0, "on": false, "amount": 4.0,
                           "point": {"x": 1}, "points": [{"x": 2}, {"x": null}], "origin": {"x": 0},
                           "times": [0, 10], "lenient": 42})");
}

TEST(JsonRecord, RoundTripKeepsKeysOrderAndNumberKinds) {
    const Sample sample = readRecord(sampleJson(), sampleTable());
    EXPECT_EQ(sample.amount, Number{4.0});
    ASSERT_TRUE(sample.points);
    // An element whose x is null stays in the list as a point without a value.
    EXPECT_EQ(*sample.points, (std::vector<RecordPoint>{{2}, {std::nullopt}}));
    const Json written = writeRecord(sample, sampleTable());
    EXPECT_EQ(written, sampleJson());
    EXPECT_EQ(keysOf(written), keysOf(sampleJson()));
    EXPECT_TRUE(written.at("ratio").is_number_float());
    EXPECT_TRUE(written.at("amount").is_number_float());
    EXPECT_EQ(readRecord(written, sampleTable()), sample);
}

TEST(JsonRecord, AbsentValuesAreNullAndAbsentRecordsLeftOut) {
    const Json written = writeRecord(Sample{}, sampleTable());
    // Only point and points are missing: they are optional records, left out when empty. The plain
    // members origin and times are written even in a default Sample.
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"name", "count", "ratio", "on", "amount", "origin",
                                                         "times", "lenient"}));
    EXPECT_TRUE(written.at("name").is_null());
    EXPECT_TRUE(written.at("amount").is_null());
    EXPECT_EQ(written.at("origin"), Json::parse(R"({"x": null})"));
}

struct WrongKind {
    const char* pointer;
    const char* value;  // JSON text; nullptr removes the key
    const char* named;  // the key the error names
};

class JsonRecordWrongKind : public ::testing::TestWithParam<WrongKind> {};

TEST_P(JsonRecordWrongKind, FailsNamingTheKey) {
    const WrongKind& c = GetParam();
    Json json = sampleJson();
    const Json::json_pointer pointer(c.pointer);
    if (c.value)
        json[pointer] = Json::parse(c.value);
    else
        json[pointer.parent_pointer()].erase(pointer.back());
    try {
        readRecord(json, sampleTable());
        FAIL() << "no TypeError";
    } catch (const toolkit::TypeError& e) {
        // The quotes on both sides demand the exact key, so "points" would not pass for the
        // element name "points[]".
        EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.named + "\""), std::string::npos)
            << e.what();
    }
}

// An error inside a nested record names only the inner key, "x" for "/point/x", not the full path.
// List elements are named with [] and without their position.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordWrongKind,
    ::testing::Values(WrongKind{"/name", "1", "name"}, WrongKind{"/count", "3.0", "count"},
                      WrongKind{"/ratio", "2", "ratio"}, WrongKind{"/on", "0", "on"},
                      WrongKind{"/amount", R"("4")", "amount"}, WrongKind{"/point", "[]", "point"},
                      WrongKind{"/point/x", R"("1")", "x"}, WrongKind{"/points", "{}", "points"},
                      WrongKind{"/points/1", "3", "points[]"}, WrongKind{"/origin", nullptr, "origin"},
                      WrongKind{"/origin", "null", "origin"}, WrongKind{"/times", nullptr, "times"},
                      WrongKind{"/times/1", "1.5", "times[]"}));

TEST(JsonRecord, ACustomKeyReadsByItsOwnRule) {
    // The text "17" gives 17, while text that is no number and null both give 0, so this key does
    // not throw where a strict integer would.
    const std::pair<Json, std::int64_t> cases[] = {{"17", 17}, {"junk", 0}, {nullptr, 0}};
    for (const auto& [value, expected] : cases) {
        Json json = sampleJson();
        json["lenient"] = value;
        EXPECT_EQ(readRecord(json, sampleTable()).lenient, expected) << value.dump();
    }
}

// The rules a reply envelope needs: data only on success, required then, null when absent.
struct Reply {
    std::optional<std::int64_t> code;
    std::optional<RecordPoint> data;
    RecordPoint extra;
    Json raw = Json::object();
};

bool succeeded(const Reply& reply) {
    // An empty code does not compare equal to 0, so a reply without a code does not count as
    // successful.
    return reply.code == 0;
}

// The condition on data looks at the code of the record being filled, so code must already be read
// when data is reached. The final list sets the order of the written keys separately from the
// order of the entries.
const Table<Reply>& replyTable() {
    static const Table<Reply> table{
        "Reply",
        {
            field("code", &Reply::code),
            field("data", &Reply::data).required().onlyIf(succeeded).nullWhenAbsent(),
            field("extra", &Reply::extra).orDefault(),
            custom("raw", &Reply::raw, Tools::parseJsonMap).readOnly(),
        },
        {"extra", "data", "code"},
    };
    return table;
}

TEST(JsonRecord, ConditionalRequiredAndDefaultedKeys) {
    // With code 5 the condition is false, so the text "junk" is never read as a point and cannot
    // throw. The empty data is then written as null.
    const Reply failed = readRecord(Json::parse(R"({"code": 5, "data": "junk"})"), replyTable());
    EXPECT_FALSE(failed.data);
    EXPECT_EQ(writeRecord(failed, replyTable()).at("data"), nullptr);

    // With code 0 the data is required, so its absence throws. The default for extra covers a
    // missing key only: the value 3 is still a wrong kind.
    EXPECT_THROW(readRecord(Json::parse(R"({"code": 0})"), replyTable()), toolkit::TypeError);
    EXPECT_THROW(readRecord(Json::parse(R"({"code": 0, "data": {"x": 1}, "extra": 3})"), replyTable()),
                 toolkit::TypeError);
    const Reply ok =
        readRecord(Json::parse(R"({"code": 0, "data": {"x": 1}, "raw": {"k": 1}})"), replyTable());
    EXPECT_EQ(ok.data, RecordPoint{1});
    EXPECT_EQ(ok.raw, Json::parse(R"({"k": 1})"));
}

TEST(JsonRecord, KeyOrderPutsTheWrittenKeysInPlace) {
    const Reply reply{.code = 0, .data = RecordPoint{1}};
    const Json written = writeRecord(reply, replyTable());
    // The raw key does not appear because it is read-only, although the struct holds an empty
    // object for it.
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"extra", "data", "code"}));
}

struct Labelled : RecordPoint {
    std::optional<std::string> label;
};

TEST(JsonRecord, ABaseRecordTakesItsPlaceInTheTable) {
    // The base entry stands after label, so the inherited x is written second, and it keeps its
    // strict integer rule: 2.5 throws.
    static const Table<Labelled> table{"Labelled", {field("label", &Labelled::label), base<RecordPoint>()}};
    const Json json = Json::parse(R"({"label": "a", "x": 2})");
    const Labelled read = readRecord(json, table);
    EXPECT_EQ(read.x, 2);
    EXPECT_EQ(read.label, "a");
    EXPECT_EQ(keysOf(writeRecord(read, table)), keysOf(json));
    EXPECT_THROW(readRecord(Json::parse(R"({"x": 2.5})"), table), toolkit::TypeError);
    EXPECT_THROW(readRecord(Json::array(), table), toolkit::TypeError);
}

}  // namespace
}  // namespace pelk
