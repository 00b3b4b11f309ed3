/*
 * Checks how image names and formats are derived, then runs whole save and copy operations against
 * a fake dialog, a fake image cache and a fake clipboard. The operations return before their work
 * is done, so each call is followed by settle() before anything is checked. The fakes record every
 * request before they answer or throw, which lets the tests count attempts that failed. Saves are
 * also limited by the test clock, so it has to move on between two saves that should both run.
 */
#include "pelk_video_paly/utils/image_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "clipboard_plus/clipboard_plus.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"

using pelk::ImageUtil;
using pelk::Toast;

namespace {

TEST(ImageFileName, ReplacesWhatFileSystemsRefuseAndDropsOneFinalDot) {
    struct Case {
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"会议:第1节?.", "会议：第1节？"},
        {"notes..", "notes."},
        {"a/b\\c*d\"e<f>g|h", "ab、cd'e《f》gh"},
        {"line\nbreak\ttab\r\v end  ", "linebreaktab end"},
        {"trailing dot then space. ", "trailing dot then space."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ImageUtil::replaceCharInFileName(c.in), c.out);
    }
}

TEST(ImageFileName, TheFormatIsTheLowerCaseTextAfterTheLastDot) {
    EXPECT_EQ(ImageUtil::getFileFormat("a.b.PNG"), "png");
    EXPECT_EQ(ImageUtil::getFileFormat("noformat"), "");
    EXPECT_EQ(ImageUtil::getFileFormat("end."), "");
}

TEST(ImageFileName, TheSavedFormatComesFromTheDownloadsNameAndIsAShortLowerCaseWord) {
    struct Case {
        const char* name;
        const char* url;
        const char* cached;
        const char* format;
    };
    // A file name in the address wins over the cached file. When that name's extension is unusable
    // the result is jpg, not the cached format: "a.abcdef" with a cached .png gives jpg. The first
    // row also needs percent-decoding and removal of the quotes before the extension can be read.
    const std::vector<Case> cases = {
        {"quoted name parameter",
         "https://img.example/x?response-content-disposition=attachment%3B%20filename%3D%22Shot.PNG%22",
         "/cache/abc.jpeg", "png"},
        {"unquoted starred name", "https://img.example/x?d=filename*=a.webp;&s=1", "/cache/abc", "webp"},
        {"cached file's format", "https://img.example/x/abc", "/cache/abc.gif", "gif"},
        {"no format anywhere", "https://img.example/x/abc", "/cache/abc", "jpg"},
        {"too long", "https://img.example/x?filename=a.abcdef", "/cache/abc.png", "jpg"},
        {"path in the extension", "https://img.example/x?filename=a.p%2F..%2Fx", "/cache/abc.png", "jpg"},
        {"not letters or digits", "https://img.example/x/abc", "/cache/abc.p-g", "jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageUtil::imageFormat(c.url, c.cached), c.format);
    }
}

// A save dialog that answers with a path the test chooses, and an image cache over a
// folder of the test.
class ImageSaving : public ::testing::Test {
protected:
    // The installed callbacks capture this, so they may be called only while the fixture lives.
    // They are plain lambdas that forward to static coroutines: the coroutine keeps its own copies
    // of the arguments and does not depend on the lambda object staying alive.
    ImageSaving() {
        auto& facilities = ImageUtil::facilities();
        facilities.saveFileDialog = [this](QString title,
                                           QString name) -> toolkit::Task<std::optional<QString>> {
            return answerDialog(this, std::move(title), std::move(name));
        };
        facilities.cachedImageFile = [this](std::string url, pelk::HeaderList) -> toolkit::Task<QString> {
            return cachedFile(this, std::move(url));
        };
        QFile image(dir.filePath("cached.png"));
        // The file is a local, so it is closed and its bytes flushed when the constructor ends,
        // before a test reads it.
        EXPECT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("pixels");
        // The default throttle counts from the clock's start.
        testenv::clock().advance(5000);
    }
    static toolkit::Task<std::optional<QString>> answerDialog(ImageSaving* self, QString title,
                                                              QString name) {
        self->dialogs.push_back(title + "|" + name);
        if (self->dialogFails) throw std::runtime_error("no dialog");
        // A copy: returning the member would move it out.
        std::optional<QString> answer = self->picked;
        co_return answer;
    }
    static toolkit::Task<QString> cachedFile(ImageSaving* self, std::string url) {
        self->downloads.push_back(url);
        if (self->downloadFails) throw std::runtime_error("download failed");
        co_return self->dir.filePath("cached.png");
    }
    // Runs the work that downloadImage and copyImage have posted; their effects can be checked
    // only after this.
    void settle() { toolkit::drainPosted(); }

    QTemporaryDir dir;
    // Must stay declared after dir, since members are initialised in declaration order and this
    // one uses its path. It has no extension, so the code under test has to add one. An empty
    // value means the user cancelled.
    std::optional<QString> picked = dir.filePath("saved");
    bool dialogFails = false;
    bool downloadFails = false;
    std::vector<QString> dialogs;
    std::vector<std::string> downloads;
};

TEST_F(ImageSaving, APickedPathGetsTheCachedImageWithItsFormatAndASecondSaveWithinASecondIsIgnored) {
    ImageUtil::downloadImage("https://img.example/a.png", "图:1.");
    settle();
    // The suggested name has already been through the file name rules: "图:1." arrives with a
    // full-width colon and without its dot.
    EXPECT_EQ(dialogs, std::vector<QString>{QString::fromUtf8("选择下载目录|图：1")});
    QFile saved(dir.filePath("saved.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "pixels");

    // Exactly 1000 ms after the first save is still too early; 1001 ms is enough. The ignored
    // attempt at 1000 does not start a new waiting period, or the save one millisecond later would
    // be dropped too.
    testenv::clock().advance(1000);
    ImageUtil::downloadImage("https://img.example/b.png", "b");
    settle();
    EXPECT_EQ(dialogs.size(), 1u);
    testenv::clock().advance(1);
    ImageUtil::downloadImage("https://img.example/b.png", "b");
    settle();
    EXPECT_EQ(dialogs.size(), 2u);
    // Both saves went to the same picked path, so no second copy and no temporary file may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"cached.png", "saved.png"}));
}

TEST_F(ImageSaving, NoAddressACancelledDialogOrAnyFailureEndsSilently) {
    ImageUtil::downloadImage(std::nullopt, "a");
    settle();
    EXPECT_TRUE(dialogs.empty());

    const auto next = [this] {
        // Steps past the one-second limit, so each scenario really reaches the dialog instead of
        // being ignored.
        testenv::clock().advance(1001);
        ImageUtil::downloadImage("https://img.example/a.png", "a");
        settle();
    };
    picked.reset();
    next();
    dialogFails = true;
    next();
    dialogFails = false;
    picked = dir.filePath("saved");
    downloadFails = true;
    next();
    // The cancelled, failing and successful dialogs were all asked, but only the last led to a
    // download. An empty error list then shows that both exceptions were caught inside the save.
    EXPECT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_FALSE(QFile::exists(dir.filePath("saved.png")));
    EXPECT_TRUE(testenv::takeUncaughtErrors().empty());
}

// A clipboard plug-in that answers as the test says.
class AnsweringClipboard : public clipboard_plus::ClipboardPlusPlatform {
public:
    std::vector<std::string> paths;
    std::optional<bool> answer;  // none: the write fails
    toolkit::Task<bool> writeImage(std::string imagePath) override {
        // Recorded before the throw, so a failed write still counts as an attempt.
        paths.push_back(imagePath);
        if (!answer) throw std::runtime_error("no plug-in");
        co_return *answer;
    }
};

TEST_F(ImageSaving, TheCopyToastShowsOnlyWhenTheClipboardHoldsTheImage) {
    auto clipboard = std::make_shared<AnsweringClipboard>();
    clipboard_plus::ClipboardPlusPlatform::setInstance(clipboard);
    struct Case {
        const char* name;
        std::optional<bool> answer;
        bool toast;
    };
    // "written" has to come last: the clock stands still in this loop, so its toast would still be
    // showing during a later case.
    for (const Case& c :
         {Case{"refused", false, false}, Case{"failed", std::nullopt, false}, Case{"written", true, true}}) {
        SCOPED_TRACE(c.name);
        clipboard->answer = c.answer;
        ImageUtil::copyImage("https://img.example/a.png");
        settle();
        EXPECT_EQ(clipboard->paths.back(), dir.filePath("cached.png").toStdString());
        EXPECT_EQ(Toast::instance().current().has_value(), c.toast);
    }
    EXPECT_EQ(Toast::instance().current()->text, "复制成功");
    // Lets the toast expire, so that the check after the failed download cannot see the old one.
    testenv::clock().advance(Toast::kDefaultLifetimeMs);

    // A failed download reaches the error handler and shows nothing.
    downloadFails = true;
    ImageUtil::copyImage("https://img.example/a.png");
    settle();
    // One path for each of the three cases; the failed download never got as far as the clipboard.
    EXPECT_EQ(clipboard->paths.size(), 3u);
    EXPECT_FALSE(Toast::instance().current().has_value());
    // The errors are collected over the whole test, so a count of one also shows that the
    // clipboard's own exception in "failed" did not escape.
    EXPECT_EQ(testenv::takeUncaughtErrors().size(), 1u);
    // The instance is shared by the whole process, so the fake is taken out again.
    clipboard_plus::ClipboardPlusPlatform::setInstance(nullptr);
}

}  // namespace
