/*
 * Feeds the remote settings service hand-built data and reads it back by key and kind. A setting
 * is a list of groups, each with a list of items, and the service takes the first item of the
 * first group. The tests share no state, as each makes its own service.
 */
#include "pelk_video_paly/config/cms_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using pelk::CMSService;
using toolkit::Json;
using Type = CMSService::ValueType;

// Wraps one item in the list and the "items" level that the service expects around it.
Json setting(Json item) {
    return Json::array({Json{{"items", Json::array({std::move(item)})}}});
}

TEST(CMSService, ReadsTheFirstItemsValueByKind) {
    CMSService cms;
    cms.setData(Json{{"text_one", setting(Json{{"value", "1"}})},
                     {"int_zero", setting(Json{{"value", 0}})},
                     {"int_one", setting(Json{{"value", 1}})},
                     {"word", setting(Json{{"value", "yes"}})},
                     {"no_value", setting(Json{{"other", 1}})},
                     {"empty_item", setting(Json::object())},
                     {"empty_items", Json::array({Json{{"items", Json::array()}}})},
                     {"empty_list", Json::array()},
                     {"null_entry", nullptr},
                     {"not_a_list", Json{{"items", 1}}},
                     {"item_not_map", setting(Json(3))},
                     {"no_items", Json::array({Json::object()})},
                     {"real", setting(Json{{"value", 1.0}})},
                     {"second_ignored",
                      Json::array({Json{{"items", Json::array({Json{{"value", "a"}}, Json{{"value", "b"}}})}},
                                   Json{{"items", Json::array({Json{{"value", "c"}}})}}})}});
    struct Case {
        const char* key;
        std::optional<Type> type;
        // No value at all means the setting cannot be read as asked, whereas Json() means its item
        // was found without a "value".
        std::optional<Json> expected;
    };
    // Only the boolean kind converts: "1", "yes" and 1 read as true, while 0, the real 1.0 and an
    // item without a value read as false. Integer, text and real need a value of that very kind,
    // so "1" is no integer and 1 is no real.
    const std::vector<Case> cases = {
        {"text_one", Type::boolean, Json(true)},
        {"int_zero", Type::boolean, Json(false)},
        {"int_one", Type::boolean, Json(true)},
        {"word", Type::boolean, Json(true)},
        {"real", Type::boolean, Json(false)},
        {"no_value", Type::boolean, Json(false)},
        {"no_value", std::nullopt, Json()},
        {"text_one", Type::integer, std::nullopt},
        {"int_one", Type::integer, Json(1)},
        {"text_one", Type::text, Json("1")},
        {"real", Type::real, Json(1.0)},
        {"int_one", Type::real, std::nullopt},
        {"second_ignored", std::nullopt, Json("a")},
        {"empty_item", Type::boolean, std::nullopt},
        {"empty_items", Type::boolean, std::nullopt},
        {"empty_list", Type::boolean, std::nullopt},
        {"null_entry", std::nullopt, std::nullopt},
        {"absent", Type::boolean, std::nullopt},
        {"not_a_list", std::nullopt, std::nullopt},
        {"item_not_map", std::nullopt, std::nullopt},
        {"no_items", Type::boolean, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(cms.getValue(c.key, c.type), c.expected);
    }
    // Gives the whole first item, not just its value. The extra parentheses keep the macro from
    // splitting the braces at their comma.
    EXPECT_EQ(cms.getDataConfig("int_one"), (Json{{"value", 1}}));
    EXPECT_EQ(cms.getDataConfig("empty_items"), std::nullopt);
}

TEST(CMSService, NewDataReplacesTheOldWhole) {
    CMSService cms;
    cms.setData(Json{{"a", setting(Json{{"value", 1}})}, {"b", setting(Json{{"value", 2}})}});
    cms.setData(Json{{"b", setting(Json{{"value", 3}})}});
    // The key "a" is missing from the second data, so a merge would still find it.
    EXPECT_EQ(cms.getValue("a"), std::nullopt);
    EXPECT_EQ(cms.getValue("b"), Json(3));
}

}  // namespace
