#include "pelk_video_paly/biz/subtitle/subtitle_cache_prune.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "pelk_video_paly/app_path.h"
#include "tests/pelk_video_paly/support/file_age.h"
#include "tests/support/wait_for.h"

namespace pelk {
namespace {

class SubtitleCachePrune : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder;

    SubtitleCachePrune() {
        appPath().cachePath = root.path().toStdString();
        folder = root.path() + "/cache_sbutitle";
        QDir().mkpath(folder);
    }
    // A file last used `minutes` ago.
    QString file(const QString& dir, const QString& name, double minutes) {
        const QString path = dir + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        EXPECT_TRUE(testenv::setEntryAge(path, minutes));
        return path;
    }
    QStringList left() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    bool prune(const QString& dir, std::int64_t maximum) {
        return testenv::waitFor(checkPruneSubtitleFileCache(dir.toStdString(), maximum));
    }
};

TEST_F(SubtitleCachePrune, TheLeastRecentlyUsedFilesBeyondTheMaximumGo) {
    for (int i = 1; i <= 5; ++i) file(folder, QString("f%1.srt").arg(i), i);
    EXPECT_TRUE(prune(folder, 3));
    EXPECT_EQ(left(), (QStringList{"f1.srt", "f2.srt", "f3.srt"}));
    EXPECT_TRUE(prune(folder, 10));
    EXPECT_EQ(left().size(), 3);
}

// A link is the cache's entry, not what it points to.
TEST_F(SubtitleCachePrune, ALinkIsRemovedAsALinkAndItsTargetKept) {
    QTemporaryDir elsewhere;
    const QString target = file(elsewhere.path(), "precious.txt", 0);
    file(folder, "new.srt", 1);
    file(folder, "mid.srt", 2);
    ASSERT_TRUE(QFile::link(target, folder + "/old.srt"));
    ASSERT_TRUE(testenv::setEntryAge(folder + "/old.srt", 30));
    // The target is the newest of all: were the link followed, the link would stay.
    EXPECT_TRUE(prune(folder, 2));
    EXPECT_EQ(left(), (QStringList{"mid.srt", "new.srt"}));
    EXPECT_TRUE(QFileInfo::exists(target));
}

// The newest file may be the one the engine was just handed.
TEST_F(SubtitleCachePrune, AtLeastTheNewestFileStays) {
    file(folder, "old.srt", 5);
    file(folder, "new.srt", 1);
    EXPECT_TRUE(prune(folder, 0));
    EXPECT_EQ(left(), QStringList{"new.srt"});
}

TEST_F(SubtitleCachePrune, FoldersInsideAreNeitherCountedNorDeleted) {
    ASSERT_TRUE(QDir(folder).mkdir("inner"));
    file(folder + "/inner", "deep.srt", 50);
    file(folder, "a.srt", 1);
    EXPECT_TRUE(prune(folder, 1));
    EXPECT_EQ(left(), (QStringList{"a.srt", "inner"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/inner/deep.srt"));
}

// Only the subtitle cache folder is ever pruned: not the working directory an empty
// name stands for, not another folder.
TEST_F(SubtitleCachePrune, NoOtherFolderIsTouched) {
    QTemporaryDir other;
    for (int i = 1; i <= 3; ++i) file(other.path(), QString("o%1").arg(i), i);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    EXPECT_FALSE(prune("", 1));
    EXPECT_FALSE(prune(".", 1));
    EXPECT_FALSE(prune(other.path(), 1));
    EXPECT_FALSE(prune(folder + "/..", 1));
    QDir::setCurrent(previous);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files).size(), 3);

    appPath().cachePath.reset();
    file(folder, "a.srt", 1);
    file(folder, "b.srt", 2);
    EXPECT_FALSE(prune(folder, 1));
    EXPECT_EQ(left().size(), 2);
}

}  // namespace
}  // namespace pelk
