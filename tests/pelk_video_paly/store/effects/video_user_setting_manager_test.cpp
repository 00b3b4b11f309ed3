/*
 * Checks how player settings are loaded, shared, saved and announced for each user id. Loading
 * waits for the preferences, reads the user's JSON text or falls back to defaults, and gives out a
 * shared object. A caller changes that object in place and then calls save, which stores it and
 * tells the observers. Tests that need stored text or another store must set it up before the
 * manager loads.
 */
#include "pelk_video_paly/store/effects/video_user_setting_manager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "tests/support/wait_for.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/prefs/preferences.h"

using pelk::VideoUserSetting;
using pelk::VideoUserSettingManager;
using toolkit::Json;

namespace {

std::shared_ptr<toolkit::Preferences> settingPrefs() {
    return testenv::waitFor(toolkit::Preferences::getInstance());
}

// Keeps the volume from each notice, so the length of the list is the number of notices. The
// manager is given a plain pointer, so an observer has to be removed before it goes away.
class RecordingSettingObserver : public pelk::VideoUserSettingManagerObersver {
public:
    std::vector<double> volumes;
    void onVideoUserSettingManagerSettingChange(const VideoUserSetting& setting) override {
        volumes.push_back(setting.volume);
    }
};

TEST(VideoUserSettingManager, FirstStartUsesAndWritesTheDefaults) {
    VideoUserSettingManager manager("u1");
    auto setting = testenv::waitFor(manager.setting());
    EXPECT_EQ(*setting, VideoUserSetting());
    // The first read already writes, with no call to save. The exact text pins the member order
    // and the decimal form of the volume.
    const auto stored = settingPrefs()->getString("u1-user-setting");
    ASSERT_TRUE(stored);
    EXPECT_EQ(
        *stored,
        R"({"autoPlayNextSeries":true,"showSliderSection":true,"showSliderNoteMark":true,"volume":40.0,)"
        R"("enableShowHDREnhancement":true,"enableShowHDRTips":true})");
    EXPECT_FALSE(settingPrefs()->containsKey("u2-user-setting"));
}

TEST(VideoUserSettingManager, StoredTextIsReadLeniently) {
    struct Case {
        const char* name;
        std::string stored;
        VideoUserSetting expected;
    };
    // An empty object is not the same as no stored text: these two flags read as false when they
    // are missing, while the remaining settings keep their defaults.
    VideoUserSetting emptyObject;
    emptyObject.enableAutoPlayNextSeries = false;
    emptyObject.enableShowSliderSection = false;
    VideoUserSetting loud = emptyObject;
    // The text yes counts as true and the number 0 as false. The slider section is missing from
    // that text, so it stays false as in the empty object.
    loud.volume = 85.5;
    loud.enableAutoPlayNextSeries = true;
    loud.enableShowHDRTips = false;
    const std::vector<Case> cases = {
        {"empty object", "{}", emptyObject},
        {"lenient values", R"({"autoPlayNextSeries":"yes","volume":85.5,"enableShowHDRTips":0})", loud},
        {"a list", "[]", VideoUserSetting()},
        {"not JSON", "abc", VideoUserSetting()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that neither text nor settings of the case before can be
        // read.
        toolkit::Preferences::useInMemory();
        ASSERT_TRUE(testenv::waitFor(settingPrefs()->setString("u1-user-setting", c.stored)));
        VideoUserSettingManager manager("u1");
        EXPECT_EQ(*testenv::waitFor(manager.setting()), c.expected);
        // Nothing is written back for a stored text, even one that is not an object.
        EXPECT_EQ(settingPrefs()->getString("u1-user-setting"), c.stored);
    }
}

TEST(VideoUserSettingManager, MissingUserIdUsesTheNullKey) {
    VideoUserSettingManager manager(std::nullopt);
    testenv::waitFor(manager.setting());
    // A missing id is written into the key as the word null, so all users without an id share one
    // entry.
    EXPECT_EQ(manager.storageKey(), "null-user-setting");
    EXPECT_TRUE(settingPrefs()->containsKey("null-user-setting"));
}

TEST(VideoUserSettingManager, SavedVolumeIsRestoredAtTheNextLaunch) {
    // The directory is deleted with this object, so it must outlive both managers.
    QTemporaryDir dir;
    const auto file = dir.filePath("prefs.ini").toStdString();
    toolkit::Preferences::useFile(file);
    {
        VideoUserSettingManager manager("u7");
        RecordingSettingObserver first, second;
        manager.addObserver(&first);
        manager.addObserver(&second);
        auto setting = testenv::waitFor(manager.setting());
        // Changes the object the manager itself holds, which is why save needs no argument.
        setting->volume = 73.0;
        setting->enableShowHDREnhancement = false;
        testenv::waitFor(manager.save());
        EXPECT_EQ(first.volumes, std::vector<double>{73.0});
        EXPECT_EQ(second.volumes, std::vector<double>{73.0});
        // The observers are declared after the manager and so are destroyed before it; removing
        // them first leaves it no dangling pointers.
        manager.removeObserver(&first);
        manager.removeObserver(&second);
    }
    // A new process: a fresh preference store over the same file.
    toolkit::Preferences::useFile(file);
    VideoUserSettingManager relaunched("u7");
    auto restored = testenv::waitFor(relaunched.setting());
    EXPECT_EQ(restored->volume, 73.0);
    EXPECT_FALSE(restored->enableShowHDREnhancement);
    // This flag was never changed. As a missing one would read as false, true shows that save
    // writes the untouched settings too.
    EXPECT_TRUE(restored->enableAutoPlayNextSeries);
}

TEST(VideoUserSettingManager, EveryReaderSharesTheOneInstance) {
    VideoUserSettingManager manager("u1");
    auto a = testenv::waitFor(manager.setting());
    auto b = testenv::waitFor(manager.setting());
    // The pointers are compared, not the values: a change made through one reader must be seen by
    // the others and by save.
    EXPECT_EQ(a.get(), b.get());
}

}  // namespace
