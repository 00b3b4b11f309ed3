/*
 * Writes and reads values through the preferences helper and compares them with what the
 * underlying store holds. The helper stores texts only and ignores other kinds without an error; a
 * failed read gives an empty text. Every operation is asynchronous, so waitFor finishes one before
 * the next begins.
 */
#include "pelk_video_paly/utils/shared_preferences_helper.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/wait_for.h"
#include "toolkit/async/task.h"
#include "toolkit/prefs/preferences.h"

using pelk::Json;
using pelk::JsonKind;
using pelk::sharedPreferences;

namespace {

TEST(SharedPreferencesHelper, PutOfANumberStoresNothing) {
    testenv::waitFor(sharedPreferences().put("count", Json(5)));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("count")), Json(""));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("count", JsonKind::integer)), Json(""));
    auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
    // An empty text from get could also mean a stored value of another kind, so the store itself
    // is asked whether the key exists.
    EXPECT_FALSE(prefs->containsKey("count"));
    for (const Json& ignored : {Json(true), Json(1.5), Json::array({"a"}), Json{{"a", "b"}}, Json(nullptr)}) {
        testenv::waitFor(sharedPreferences().put("other", ignored));
    }
    EXPECT_FALSE(prefs->containsKey("other"));
}

TEST(SharedPreferencesHelper, TextsRoundTrip) {
    testenv::waitFor(sharedPreferences().put("name", Json("value")));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("name", JsonKind::text)), Json("value"));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("name")), Json("value"));
    auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
    // The store holds the bare text, not its JSON form with quotes.
    EXPECT_EQ(prefs->getString("name"), "value");
}

TEST(SharedPreferencesHelper, AbsentOrOtherKindReadsAsEmptyText) {
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("missing", JsonKind::text)), Json(""));
    auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
    // Written directly to the store, because the helper's put would ignore a number. Reading it
    // works only with the matching kind; there is no conversion from 3 to "3".
    testenv::waitFor(prefs->setInt("n", 3));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("n", JsonKind::text)), Json(""));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("n", JsonKind::integer)), Json(3));
    testenv::waitFor(sharedPreferences().put("t", Json("x")));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("t", JsonKind::integer)), Json(""));
}

TEST(SharedPreferencesHelper, FollowsTheStoreThatIsOpenNow) {
    testenv::waitFor(sharedPreferences().put("name", Json("old store")));
    // Replaces the open store with an empty one. A helper that held on to the earlier store would
    // still return "old store" here.
    toolkit::Preferences::useInMemory();
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("name")), Json(""));
    testenv::waitFor(sharedPreferences().put("name", Json("new store")));
    auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
    EXPECT_EQ(prefs->getString("name"), "new store");
}

TEST(SharedPreferencesHelper, TextsSurviveReopeningTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = dir.filePath("prefs.ini").toStdString();
    toolkit::Preferences::useFile(path);
    // Semicolons, equals signs and quotes have a meaning of their own in INI files, and the title
    // is not ASCII, so this text comes back intact only if it is escaped and encoded properly.
    testenv::waitFor(sharedPreferences().put("name", Json("片名 a=b; \"quoted\"")));
    testenv::waitFor(sharedPreferences().put("count", Json(5)));

    toolkit::Preferences::useFile(path);  // as at the next start
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("name", JsonKind::text)),
              Json("片名 a=b; \"quoted\""));
    EXPECT_EQ(testenv::waitFor(sharedPreferences().get("count")), Json(""));
}

}  // namespace
