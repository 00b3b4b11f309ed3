/*
 * Checks the binary message codec byte for byte, then its handling of alignment, integer width,
 * custom types and broken input. A message is a type byte followed by any payload, with numbers
 * low byte first; a size below 254 takes one byte, a larger one a marker of 254 or 255 and then
 * two or four bytes. Custom values get their type bytes from the table given to the codec, so both
 * ends need the same table. Input that cannot be decoded has to end in FormatError.
 */
#include "toolkit/channels/standard_message_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "toolkit/core/errors.h"

using toolkit::Bytes;
using toolkit::CustomValue;
using toolkit::StandardMessageCodec;
using toolkit::StandardValue;
using toolkit::ValueList;
using toolkit::ValueMap;

namespace {

// A value with the exact bytes it must encode to. The name becomes part of the test's name, so
// names have to stay distinct once punctuation and spaces are replaced.
struct CodecFixtureCase {
    const char* name;
    StandardValue value;
    Bytes bytes;
};

// Takes the head by value because that copy becomes the result. A head of 0x07, 253 with 253 fill
// bytes gives a message of 255 bytes.
Bytes withTail(Bytes head, std::size_t n, std::uint8_t fill) {
    head.insert(head.end(), n, fill);
    return head;
}

// Knows no custom types, so it must refuse the type bytes that the codec below writes for Point
// (0x80) and Tag (0x81).
const StandardMessageCodec kPlain;
const StandardMessageCodec kWithCustom({{128, "Point"}, {129, "Tag"}});

class StandardCodecBytes : public ::testing::TestWithParam<CodecFixtureCase> {};

TEST_P(StandardCodecBytes, EncodesExactlyAndDecodesBack) {
    const auto& c = GetParam();
    EXPECT_EQ(kWithCustom.encodeMessage(c.value), c.bytes);
    // Decodes the fixture's own bytes and not the encoder's output, so a mistake shared by both
    // directions cannot cancel out.
    EXPECT_EQ(kWithCustom.decodeMessage(c.bytes), c.value);
}

// Typed lists are padded to the width of their elements: the int32 list has its type and count at
// 0 and 1, so two zeros bring the first element to 4, while 64-bit elements start at 8. Single
// int32 and int64 values get no padding. Long sizes are low byte first: 65536 is 0, 0, 1, 0 after
// the 255.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, StandardCodecBytes,
    ::testing::Values(
        CodecFixtureCase{"null", nullptr, {0x00}}, CodecFixtureCase{"true", true, {0x01}},
        CodecFixtureCase{"false", false, {0x02}},
        CodecFixtureCase{"int32", -2, {0x03, 0xfe, 0xff, 0xff, 0xff}},
        CodecFixtureCase{"int64", std::int64_t{1} << 32, {0x04, 0, 0, 0, 0, 1, 0, 0, 0}},
        // The double is aligned to 8 from the start of the message.
        CodecFixtureCase{"double", 1.0, {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        CodecFixtureCase{"text", "hé", {0x07, 0x03, 'h', 0xc3, 0xa9}},
        CodecFixtureCase{"bytes", Bytes{1, 2}, {0x08, 0x02, 1, 2}},
        CodecFixtureCase{"int32 list", toolkit::Int32List{{1}}, {0x09, 0x01, 0, 0, 1, 0, 0, 0}},
        CodecFixtureCase{
            "int64 list", toolkit::Int64List{{1}}, {0x0a, 0x01, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        CodecFixtureCase{"float32 list", toolkit::Float32List{{1.0f}}, {0x0e, 0x01, 0, 0, 0, 0, 0x80, 0x3f}},
        CodecFixtureCase{"float64 list",
                         toolkit::Float64List{{1.0}},
                         {0x0b, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        CodecFixtureCase{"list", ValueList{1, "a"}, {0x0c, 0x02, 0x03, 1, 0, 0, 0, 0x07, 0x01, 'a'}},
        // Keys need not be texts, and wire order is kept.
        CodecFixtureCase{"map",
                         ValueMap{{"b", 1}, {2, nullptr}},
                         {0x0d, 0x02, 0x07, 0x01, 'b', 0x03, 1, 0, 0, 0, 0x03, 2, 0, 0, 0, 0x00}},
        // A custom value: its type byte, then its field list; a nested one is a bare list.
        CodecFixtureCase{
            "custom", CustomValue{"Tag", {ValueList{true}}}, {0x81, 0x0c, 0x01, 0x0c, 0x01, 0x01}},
        // Inside a list each element keeps its type byte.
        CodecFixtureCase{
            "list of custom",
            ValueList{CustomValue{"Point", {1}}, CustomValue{"Point", {2}}},
            {0x0c, 0x02, 0x80, 0x0c, 0x01, 0x03, 1, 0, 0, 0, 0x80, 0x0c, 0x01, 0x03, 2, 0, 0, 0}},
        CodecFixtureCase{"size 253 in one byte", std::string(253, 'x'), withTail({0x07, 253}, 253, 'x')},
        CodecFixtureCase{"size 254 in three bytes", std::string(254, 'x'),
                         withTail({0x07, 254, 254, 0}, 254, 'x')},
        CodecFixtureCase{"size 65535 in three bytes", Bytes(65535, 7),
                         withTail({0x08, 254, 0xff, 0xff}, 65535, 7)},
        CodecFixtureCase{"size 65536 in five bytes", Bytes(65536, 7),
                         withTail({0x08, 255, 0, 0, 1, 0}, 65536, 7)}),
    [](const ::testing::TestParamInfo<CodecFixtureCase>& param) {
        // Google Test allows only letters, digits and underscores here: "size 253 in one byte"
        // becomes size_253_in_one_byte.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(StandardCodec, AlignmentCountsFromTheMessageStartInsideContainers) {
    // list header 2 bytes + int32 5 bytes: the double's type byte sits at 7, its value at 8.
    const Bytes bytes = kPlain.encodeMessage(ValueList{7, 0.5});
    // 2 + 5 + 1 + 8 bytes: no padding is needed, because the value falls on 8 by itself.
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[7], 0x06);
    // The highest byte of 0.5 is 0x3f and comes last, which places the value at 8 to 15.
    EXPECT_EQ(bytes[15], 0x3f);
    EXPECT_EQ(kPlain.decodeMessage(bytes), (ValueList{7, 0.5}));
}

TEST(StandardCodec, IntegerWidthFollowsTheValue) {
    // Both int32 limits, the first value beyond each of them, and the int64 limits.
    for (std::int64_t v : {std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX}, std::int64_t{INT32_MAX} + 1,
                           std::int64_t{INT32_MIN} - 1, INT64_MIN, INT64_MAX}) {
        const Bytes bytes = kPlain.encodeMessage(v);
        const bool fits = v >= INT32_MIN && v <= INT32_MAX;
        // A type byte and 4 or 8 bytes of value: 2147483647 takes 5 bytes, 2147483648 takes 9.
        EXPECT_EQ(bytes.size(), fits ? 5u : 9u) << v;
        EXPECT_EQ(kPlain.decodeMessage(bytes), StandardValue(v)) << v;
    }
}

TEST(StandardCodec, CustomTypeByteMeansSomethingOnlyInItsCodec) {
    const StandardMessageCodec other({{128, "Tag"}});
    // The name does not travel, only 0x80 does, so a codec that lists 128 as Tag reads the same
    // bytes as a Tag. An unlisted type byte is a fault of the message and gives FormatError; an
    // unlisted name is a fault of the caller and gives invalid_argument.
    const Bytes bytes = kWithCustom.encodeMessage(CustomValue{"Point", {1}});
    EXPECT_EQ(other.decodeMessage(bytes), StandardValue(CustomValue{"Tag", {1}}));
    EXPECT_THROW(kPlain.decodeMessage(bytes), toolkit::FormatError);
    EXPECT_THROW(kPlain.encodeMessage(CustomValue{"Point", {}}), std::invalid_argument);
}

TEST(StandardCodec, CustomTypeMayRejectItsFields) {
    // The third member is a check on the decoded fields, and returning false makes decoding fail.
    // The size is tested first so that f[0] is not touched when the list is empty, as in the last
    // message below.
    const StandardMessageCodec checked(
        {{128, "Flag", [](const ValueList& f) { return f.size() == 1 && f[0].is<bool>(); }}});
    EXPECT_EQ(checked.decodeMessage(Bytes{0x80, 0x0c, 0x01, 0x01}),
              StandardValue(CustomValue{"Flag", {true}}));
    EXPECT_THROW(checked.decodeMessage(Bytes{0x80, 0x0c, 0x01, 0x03, 1, 0, 0, 0}), toolkit::FormatError);
    EXPECT_THROW(checked.decodeMessage(Bytes{0x80, 0x0c, 0x00}), toolkit::FormatError);
}

TEST(StandardCodec, RejectsMalformedMessages) {
    // The short double has its type byte, seven bytes of padding and only one byte of value. The
    // huge counts promise far more than follows: 0x0fffffff doubles would need about 2 GiB. They
    // too must end in FormatError, so a failed allocation would not pass.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"unknown type", {0x05}},
        {"custom byte without list", {0x80, 0x03, 1, 0, 0, 0}},
        {"short int", {0x03, 1, 0}},
        {"short double", {0x06, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"text past end", {0x07, 0x05, 'a'}},
        {"short size", {0x07, 254, 1}},
        {"huge list count", {0x0c, 255, 0xff, 0xff, 0xff, 0xff}},
        {"huge number list", {0x0b, 255, 0xff, 0xff, 0xff, 0x0f, 0, 0}},
        {"map missing value", {0x0d, 0x01, 0x00}},
        {"trailing byte", {0x00, 0x00}},
        {"invalid utf-8", {0x07, 0x01, 0xff}},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(kWithCustom.decodeMessage(bytes), toolkit::FormatError) << name;
    }
}

TEST(StandardCodec, DeepNestingFailsInsteadOfExhaustingTheStack) {
    Bytes bytes;
    // Each pair of bytes opens a list with one element, giving 100000 lists inside one another
    // around a single null. The message is complete, so depth alone is the reason to refuse it.
    for (int i = 0; i < 100000; ++i) {
        bytes.push_back(0x0c);
        bytes.push_back(0x01);
    }
    bytes.push_back(0x00);
    EXPECT_THROW(kPlain.decodeMessage(bytes), toolkit::FormatError);
}

TEST(StandardCodec, EveryTruncationOfAValidMessageFails) {
    // Mixes containers, padded numbers and a custom value, so that cuts fall within sizes, padding
    // and payloads alike.
    const StandardValue value = ValueList{ValueMap{{"k", Bytes{1, 2, 3}}, {1.5, toolkit::Int64List{{1, 2}}}},
                                          CustomValue{"Point", {ValueList{}, "x"}},
                                          toolkit::Float32List{{0.25f}}, std::int64_t{1} << 40};
    const Bytes bytes = kWithCustom.encodeMessage(value);
    ASSERT_EQ(kWithCustom.decodeMessage(bytes), value);
    // Starts at the empty message and stops one byte short of the full one, which is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(kWithCustom.decodeMessage(std::span(bytes.data(), n)), toolkit::FormatError) << n;
    }
}

TEST(StandardCodec, RandomBytesDecodeOrFailCleanly) {
    // The fixed seed repeats the same inputs from run to run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(14);
    std::uniform_int_distribution<int> length(0, 64);
    std::uniform_int_distribution<int> byteValue(0, 255);
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes(static_cast<std::size_t>(length(random)));
        for (auto& b : bytes) {
            // Mostly small type bytes and sizes, so that decoding gets deep.
            const int x = byteValue(random);
            // Values below 200 fold into 0 to 14, so 137 becomes 2; the rest stay, which lets the
            // size markers 254 and 255 turn up.
            b = static_cast<std::uint8_t>(x < 200 ? x % 15 : x);
        }
        // FormatError is the one exception accepted here; another kind would escape and fail the
        // test.
        try {
            const StandardValue v = kWithCustom.decodeMessage(bytes);
            // What decodes re-encodes to bytes that decode to the same (compared as bytes:
            // a random double may be NaN).
            const Bytes again = kWithCustom.encodeMessage(v);
            EXPECT_EQ(kWithCustom.encodeMessage(kWithCustom.decodeMessage(again)), again);
        } catch (const toolkit::FormatError&) {
        }
    }
}

}  // namespace
