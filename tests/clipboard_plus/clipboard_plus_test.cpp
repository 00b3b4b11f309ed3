/*
 * Tests the clipboard calls against the real Qt clipboard. Images travel over a method channel to
 * a native handler, which is the real plugin in one test, absent or replaced by a stub in another;
 * texts take no plugin at all.
 */
#include "clipboard_plus/clipboard_plus.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "plugins/clipboard_plugin.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"

using clipboard_plus::clipboardPlus;
using toolkit::Json;

namespace {

Json lastNativeCall;

// A native side that answers with a text where a boolean is due.
toolkit::Task<Json> answerWithText(toolkit::MethodCall call) {
    // Kept in a global because the handler is a plain function with no object to store it in.
    lastNativeCall = {{"method", call.method}, {"arguments", call.arguments}};
    co_return Json("yes");
}

class ClipboardImage : public ::testing::Test {
protected:
    // The clipboard is shared by the whole process, so an image from an earlier test could pass
    // for this one's.
    ClipboardImage() { QGuiApplication::clipboard()->clear(); }
    QString file(const char* name) const { return dir.filePath(name); }
    bool write(const std::string& path) { return testenv::waitFor(clipboardPlus().writeImage(path)); }

    QTemporaryDir dir;
};

TEST_F(ClipboardImage, ThePlugInAnswersTrueOnlyWhenTheClipboardHoldsTheImage) {
    plugins::ClipboardPlugin plugin;
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file("shot.png")));
    EXPECT_TRUE(write(file("shot.png").toStdString()));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(37, 21));

    // Emptied again so that the last check proves the two failed writes put no image there.
    QGuiApplication::clipboard()->clear();
    QFile notAnImage(file("notes.png"));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("plain text, not pixels");
    notAnImage.close();
    EXPECT_FALSE(write(file("notes.png").toStdString()));
    EXPECT_FALSE(write(file("missing.png").toStdString()));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(ClipboardImage, AMissingPlugInOrAnAnswerThatIsNoBooleanFailsTheWrite) {
    // No plugin object exists in this test, so nothing handles the channel yet.
    EXPECT_THROW(write("/any.png"), toolkit::MissingPluginException);

    const toolkit::MethodChannel native("clipboard_plus", toolkit::ChannelSide::platform);
    native.setMethodCallHandler(answerWithText);
    EXPECT_THROW(write("/any.png"), toolkit::TypeError);
    EXPECT_EQ(lastNativeCall, Json({{"method", "writeImage"}, {"arguments", {{"imagePath", "/any.png"}}}}));
    // Takes the stub off the channel, or it would answer later tests too.
    native.setMethodCallHandler({});
}

TEST(ClipboardText, ATextGoesStraightToTheSystemClipboard) {
    EXPECT_TRUE(testenv::waitFor(clipboardPlus().writeText("第 3 集 01:05")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("第 3 集 01:05"));
}

}  // namespace
