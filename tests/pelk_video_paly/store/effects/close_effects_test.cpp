/*
 * Runs the cache cleaning on real files, folders and links in a temporary tree and checks which
 * survive, then checks the effects that run around closing the window. The fixture points the
 * application's two engine cache paths into the tree and sets entry ages directly, so no test has
 * to wait for files to grow old. Remote settings are fed in through the shared CMS data, which the
 * cleaning reads for its age limit and its on/off switch.
 */
#include "pelk_video_paly/store/effects/close_effects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <limits>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/support/file_age.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/time/clock.h"

using pelk::appPath;
using pelk::store;
using toolkit::Json;

namespace {

// Two engine cache folders and a folder outside them, with entries of chosen ages.
class CacheCleaning : public ::testing::Test {
protected:
    // The folder "outside" is given to no cache path, so anything that disappears from it was
    // reached through a link.
    CacheCleaning() {
        QDir(root.path()).mkpath("def");
        QDir(root.path()).mkpath("player");
        QDir(root.path()).mkpath("outside");
        appPath().kestelDefCachePath = path("def");
        appPath().kestelCachePath = path("player");
    }
    std::string path(const QString& relative) const { return root.filePath(relative).toStdString(); }
    bool exists(const QString& relative) const { return QFileInfo::exists(root.filePath(relative)); }
    // ASSERT_TRUE returns from this helper only; the calling test carries on with the failure
    // recorded.
    void age(const QString& relative, double minutes) {
        ASSERT_TRUE(testenv::setEntryAge(root.filePath(relative), minutes)) << relative.toStdString();
    }
    // The age is set after the file is closed, because writing would move its modification time
    // back to now.
    void file(const QString& relative, double minutes) {
        QFile f(root.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cached");
        f.close();
        age(relative, minutes);
    }
    void dir(const QString& relative, double minutes) {
        QDir(root.path()).mkpath(relative);
        age(relative, minutes);
    }
    void link(const QString& relative, const QString& target, double minutes) {
        ASSERT_TRUE(QFile::link(root.filePath(target), root.filePath(relative)));
        age(relative, minutes);
    }
    // Works on a copy of the current data and replaces one key, so settings made before it stay.
    // The value is wrapped as a list of one group whose items hold one object with "value".
    static void remote(const std::string& key, Json value) {
        Json data = pelk::CMSService::shared().data();
        data[key] = Json::array({{{"items", Json::array({{{"value", value}}})}}});
        pelk::CMSService::shared().setData(data);
    }
    void clean() { testenv::waitFor(pelk::cleanKestelCache()); }

    QTemporaryDir root;
};

TEST_F(CacheCleaning, EntriesOlderThanTheConfiguredMinutesGoFromBothFolders) {
    struct Case {
        const char* name;
        // nullopt leaves the setting out, so the built-in limit applies; the cases of 4 and 6
        // minutes place it between those two.
        std::optional<std::int64_t> minutes;
        // In minutes, so 1.0 / 60 is one second; a negative age puts the entry's time in the
        // future.
        double age;
        bool kept;
    };
    // One minute is 60000 ms, so the largest integer divided by 1000 still overflows once
    // converted. With -5 taken literally, the cut-off would lie five minutes ahead and delete the
    // entry dated one minute ahead, which has to stay.
    const std::vector<Case> cases = {
        {"4 minutes, default", std::nullopt, 4, true},
        {"6 minutes, default", std::nullopt, 6, false},
        {"9 minutes of 10", 10, 9, true},
        {"a second, 0 minutes", 0, 1.0 / 60, false},
        // Remote values past any sense: the cut-off saturates instead of wrapping round.
        {"a year, the largest age", std::numeric_limits<std::int64_t>::max(), 525600, true},
        {"a year, an age whose milliseconds overflow", std::numeric_limits<std::int64_t>::max() / 1000,
         525600, true},
        // A negative age counts as 0: the cut-off never lies after now.
        {"a minute ahead, -5 minutes", -5, -1, true},
        {"a second, -5 minutes", -5, 1.0 / 60, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's limit; otherwise a case with nullopt wouldn't test the
        // default.
        pelk::CMSService::shared().setData(Json::object());
        if (c.minutes) remote("kestel_cache_force_clean_min", *c.minutes);
        // A new name for each case, since entries kept by earlier cases are still in the folders.
        const QString name = QString("entry%1.ts").arg(++n);
        file("def/" + name, c.age);
        file("player/" + name, c.age);
        clean();
        EXPECT_EQ(exists("def/" + name), c.kept);
        EXPECT_EQ(exists("player/" + name), c.kept);
    }
}

TEST_F(CacheCleaning, LinksAreDeletedAsLinksAndNeverFollowedOutOfTheCache) {
    dir("outside/videos", 30);
    file("outside/videos/film.mkv", 30);
    file("outside/notes.txt", 30);
    link("player/stale-dir-link", "outside/videos", 30);
    link("player/stale-file-link", "outside/notes.txt", 30);
    link("player/fresh-dir-link", "outside/videos", 1);
    clean();
    // QFileInfo::exists follows links and is false for a broken one. As the targets are shown to
    // exist below, false here means that the link itself is gone.
    EXPECT_FALSE(exists("player/stale-dir-link"));
    EXPECT_FALSE(exists("player/stale-file-link"));
    // The link is one minute old while its target is 30, so it's the link's own age that has to
    // count.
    EXPECT_TRUE(QFileInfo(root.filePath("player/fresh-dir-link")).isSymLink());
    EXPECT_TRUE(exists("outside/videos/film.mkv"));
    EXPECT_TRUE(exists("outside/notes.txt"));
}

TEST_F(CacheCleaning, ACacheFolderThatIsItselfALinkIsLeftAlone) {
    file("outside/old.ts", 30);
    // The empty folder has to go first, because a link can't be created under a name already in
    // use.
    QDir(root.path()).rmdir("player");
    link("player", "outside", 30);
    clean();
    EXPECT_TRUE(exists("outside/old.ts"));
}

TEST_F(CacheCleaning, AStaleFolderGoesWholeAndTheCleaningGoesOnPastItsVanishedEntries) {
    dir("player/a-segments", 30);
    file("player/a-segments/fresh.ts", 1);
    file("player/a-segments/old.ts", 30);
    // Adding the two files refreshed the folder's modification time, so its age is set again here.
    age("player/a-segments", 30);
    file("player/z-old.ts", 30);
    file("player/z-new.ts", 1);
    clean();
    // The folder's own age decides: fresh.ts is one minute old but goes with it.
    EXPECT_FALSE(exists("player/a-segments"));
    EXPECT_FALSE(exists("player/z-old.ts"));
    EXPECT_TRUE(exists("player/z-new.ts"));
}

TEST_F(CacheCleaning, AMissingOrUnsetFolderDoesNotStopTheOther) {
    // This path is set but was never created; further down the same path is unset altogether.
    appPath().kestelDefCachePath = path("nowhere");
    file("player/old.ts", 30);
    clean();
    EXPECT_FALSE(exists("player/old.ts"));

    appPath().kestelDefCachePath.reset();
    file("player/old2.ts", 30);
    clean();
    EXPECT_FALSE(exists("player/old2.ts"));
}

TEST_F(CacheCleaning, TheRemoteSwitchOffKeepsTheCacheAndTheWindowStillCloses) {
    // Off comes first: the file has to survive that pass, and the second pass then writes it again
    // and expects it gone.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        testenv::WindowEnv env;
        remote("video_player_cache_auto_clean", on);
        file("player/old.ts", 30);
        testenv::waitFor(store().dispatch(pelk::cleanCacheAndClose()));
        EXPECT_EQ(exists("player/old.ts"), !on);
        // Checked in both passes, since closing mustn't depend on whether the cleaning ran.
        EXPECT_TRUE(env.host->closed);
    }
}

TEST_F(CacheCleaning, BeforeTheCloseTheOpenNotePanelIsClosed) {
    testenv::WindowEnv env;
    store().dispatch(pelk::NoteUpdateAction{.active = true});
    // The panel state is written directly, next to the action that makes the note active, so both
    // flags start out set and both have to be cleared.
    store().mutableState().window.subPanelState = pelk::SubPanelState::note;
    testenv::waitFor(store().dispatch(pelk::handleBeforeClose()));
    EXPECT_FALSE(store().state().note.active);
    EXPECT_EQ(store().state().window.subPanelState, pelk::SubPanelState::none);
}

}  // namespace
