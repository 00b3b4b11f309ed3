/*
 * Checks how appPath works out its directories from the single path the shell sends, on each
 * system, and that a bad reply changes nothing. The test plays the shell: it starts init, reads
 * the request, answers it and waits for the task. The platform is overridden before init runs,
 * because the results depend on it.
 */
#include "pelk_video_paly/app_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <optional>
#include <string>
#include <vector>

#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"

namespace {

using pelk::appPath;
using toolkit::Json;
using toolkit::Platform;

class AppPathTest : public ::testing::Test {
protected:
    // The override would otherwise carry over into later tests.
    void TearDown() override { toolkit::setPlatformForTesting(std::nullopt); }

    // Starts init and answers the shell's request with `data`.
    toolkit::Task<void> initWithReply(Json data) {
        // The request is read straight after this call, so init must send it before it first
        // waits. Taking the last request, with its id, lets one test run init several times.
        auto task = appPath().init();
        const auto requests = shell.requests("sys.getAppPath");
        EXPECT_EQ(requests.back()["data"], (Json{{"dirName", "appData"}}));
        shell.reply(requests.back()["id"], std::move(data));
        return task;
    }

    testenv::FakeShell shell;
};

TEST_F(AppPathTest, DirectoriesFollowTheShellsDirectoryPerSystem) {
    struct Case {
        const char* name;
        Platform platform;
        bool driveD;
        std::string appData, cache, engineDefault, engine;
    };
    // Worked out with Qt because it depends on the user running the test; the other expected paths
    // are fixed text.
    const std::string linuxDefault = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                         .filePath("kestelCache")
                                         .toStdString();
    // On Windows a D drive moves the engine's cache there; without one it falls back to videoCache
    // under the normal cache. The Linux row also claims a D drive, to show that this has no effect
    // there.
    const std::vector<Case> cases = {
        {"windows with drive D", Platform::windows, true, "C:\\Users\\u\\AppData\\Roaming",
         "C:\\Users\\u\\AppData\\Roaming\\pelk-cloud-drive\\Cache",
         "C:\\Users\\u\\AppData\\Roaming\\com.pelkcloud.kestel\\kestel\\kestelCache",
         "D:\\ProgramData\\pelk-cloud-drive\\videoCache"},
        {"windows without drive D", Platform::windows, false, "C:\\data", "C:\\data\\pelk-cloud-drive\\Cache",
         "C:\\data\\com.pelkcloud.kestel\\kestel\\kestelCache",
         "C:\\data\\pelk-cloud-drive\\Cache\\videoCache"},
        {"macos", Platform::macos, false, "/Users/u/Library", "/Users/u/Library/pelk-cloud-drive/Cache",
         "/private/tmp/kestelCache", "/Users/u/Library/pelk-cloud-drive/Cache/videoCache"},
        {"linux", Platform::linux, true, "/home/u/.config", "/home/u/.config/pelk-cloud-drive/Cache",
         linuxDefault, "/home/u/.config/pelk-cloud-drive/Cache/videoCache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::setPlatformForTesting(c.platform);
        std::vector<std::string> probed;
        // Stands in for the disk and notes each question, so the test can tell that only Windows
        // asks, once, for "D:\".
        appPath().directoryExists = [&](const std::string& dir) {
            probed.push_back(dir);
            return c.driveD;
        };
        testenv::waitFor(initWithReply(Json{{"path", c.appData}}));
        EXPECT_EQ(appPath().appDataPath, c.appData);
        EXPECT_EQ(appPath().cachePath, c.cache);
        EXPECT_EQ(appPath().kestelDefCachePath, c.engineDefault);
        EXPECT_EQ(appPath().kestelCachePath, c.engine);
        EXPECT_EQ(probed, c.platform == Platform::windows ? std::vector<std::string>{"D:\\"}
                                                          : std::vector<std::string>{});
    }
    // The Linux default must not lie under the temporary directory expected for macOS.
    EXPECT_EQ(linuxDefault.rfind("/private/tmp", 0), std::string::npos);
}

TEST_F(AppPathTest, AReplyWithoutATextPathFailsAndKeepsTheDirectories) {
    toolkit::setPlatformForTesting(Platform::linux);
    // A good reply first, so there are known directories for the failures to leave alone.
    testenv::waitFor(initWithReply(Json{{"path", "/first"}}));
    // No path at all, a number, a null path, and a reply that is itself null.
    for (const Json& bad : {Json::object(), Json{{"path", 5}}, Json{{"path", nullptr}}, Json()}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(testenv::waitFor(initWithReply(bad)), toolkit::TypeError);
        // Checks the shell's own path and one derived from it, so a partial update would show.
        EXPECT_EQ(appPath().appDataPath, "/first");
        EXPECT_EQ(appPath().kestelCachePath, "/first/pelk-cloud-drive/Cache/videoCache");
    }
}

}  // namespace
