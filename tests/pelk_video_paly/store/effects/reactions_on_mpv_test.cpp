#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_cloud/course_routes.h"
#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_edit.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/courseware/course_frame_capture.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_page_methods.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/clarity_switch.h"
#include "pelk_video_paly/store/effects/engine_event_data.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/audio_track.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/speed.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/playback_on_mpv.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/json/json.h"
#include "toolkit/ui/tooltip.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

// A picture size an "onInit" announced.
struct AnnouncedSize {
    int width = 0;
    int height = 0;
    bool operator==(const AnnouncedSize&) const = default;
};

void PrintTo(const AnnouncedSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

// The video manager, its engine adapter and the player kit on the libmpv engine, in
// a window system of a real X server: a cloud video from the stand-in cloud plays for
// real, and what mpv plays is read from mpv itself.
class ReactionsOnMpv : public testenv::PlaybackOnMpv {
protected:
    std::vector<AnnouncedSize> initialised;

    void SetUp() override {
        if (!startEngine()) GTEST_SKIP() << kNeedsXvfb;
        pelk::eventBus().on("onInit", [this](const std::any& argument) {
            const auto data = pelk::engineEventData(argument);
            const auto number = [&](const char* key) {
                const auto& value = pelk::engineEventValue(*data, key);
                return value.is_number() ? value.get<int>() : 0;
            };
            initialised.push_back(data ? AnnouncedSize{number("width"), number("height")} : AnnouncedSize{});
        });
    }

    void TearDown() override {
        if (!engine) return;
        testenv::settleCloudRequests();
        destroyPlayer();
        releaseEngine();
    }

    // An mpv property of the engine player behind `textureId`, as mpv gives it.
    std::string mpv(std::int64_t textureId, const char* property) const {
        return engine->propertyText(textureId, property);
    }
    // Where mpv is in the file it plays, in seconds; -1 before it knows.
    double mpvSeconds(std::int64_t textureId) const {
        const auto text = mpv(textureId, "time-pos");
        return text.empty() ? -1.0 : std::stod(text);
    }

    // The clarity of the loaded play information named `resolution`, with its index.
    std::pair<int, pelk::VideoList> clarity(const std::string& resolution) {
        const auto& list = pelk::store().state().video.data;
        if (list)
            for (std::size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].resolution == resolution) return {static_cast<int>(i), (*list)[i]};
        throw std::runtime_error("no clarity " + resolution);
    }
};

bool pathEndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ReactionsOnMpv, AClaritySwitchAndASoundTrackChoiceChangeWhatMpvPlays) {
    videoManager().launch(testenv::PlaybackBehaviourEnv::cloudSource("drive_dub"));
    run(videoManager().createPlayer(), "the play information");
    runUntil([&] { return initialised.size() == 1; }, "the first clarity to initialise");
    const auto first = *engine->lastTextureId();
    EXPECT_EQ(initialised[0], (AnnouncedSize{320, 180})) << "the default clarity is the smaller clip";
    EXPECT_TRUE(pathEndsWith(mpv(first, "path"), "/media/dub_high.mkv")) << mpv(first, "path");

    // Into the fifth second, far enough that a restart from the beginning shows.
    runUntil([&] { return videoManager().positionInSeconds() >= 4; }, "four seconds of playback");
    const double leftAt = mpvSeconds(first);

    // As the clarity control switches: the entry's index, address, name and formats.
    const auto [index, super] = clarity("super");
    run(pelk::handleToggleDataSource(videoManager(), pelk::kestelController(), index, *super.videoInfo->url,
                                     super.resolution, std::nullopt, super.supportsFormat),
        "the clarity switch");
    runUntil([&] { return initialised.size() == 2; }, "the second clarity to initialise");
    const auto second = *engine->lastTextureId();
    EXPECT_NE(second, first) << "the engine opened the new clip in a player of its own";
    EXPECT_EQ(initialised[1], (AnnouncedSize{640, 360}));
    EXPECT_TRUE(pathEndsWith(mpv(second, "path"), "/media/dub_super.mkv")) << mpv(second, "path");
    EXPECT_EQ(mpv(second, "width"), "640");
    EXPECT_EQ(pelk::store().state().video.defaultIdx, index);

    // The new clip starts at the whole second the kit last polled, so a little before
    // where mpv was; past its first frames, mpv is there, not at the beginning.
    double resumedAt = -1;
    runUntil(
        [&] {
            resumedAt = mpvSeconds(second);
            return resumedAt > 0.8;
        },
        "the new clip to play");
    EXPECT_GE(resumedAt, leftAt - 1.5) << "left at " << leftAt;
    EXPECT_LE(resumedAt, leftAt + 0.5) << "left at " << leftAt;

    // The new clip's sound tracks reach the store once the manager has read them.
    runUntil(
        [] {
            const auto& tracks = pelk::store().state().video.audioTrackData;
            return tracks && tracks->audioTrackList.size() == 2;
        },
        "the sound tracks of the new clip");
    const auto tracks = *pelk::store().state().video.audioTrackData;
    EXPECT_EQ(tracks.curIndex, 1) << "mpv starts on its first sound track";
    EXPECT_EQ(tracks.audioTrackList[0].title, "English");
    const auto japanese = tracks.audioTrackList[1];
    EXPECT_EQ(japanese.title, "Japanese");
    EXPECT_EQ(japanese.language, "jpn");
    ASSERT_EQ(japanese.index, 2) << "mpv numbers the sound tracks from 1";

    videoManager().handleSelectAudioTrack(japanese);
    runUntil([&] { return mpv(second, "aid") == "2"; }, "mpv to switch tracks");
    EXPECT_EQ(mpv(second, "current-tracks/audio/title"), "Japanese");
    EXPECT_EQ(mpv(second, "current-tracks/audio/lang"), "jpn");
    // The engine reports the change through its own option once its notice has come.
    std::string current;
    std::shared_ptr<probe::Outcome<std::string>> asking;
    runUntil(
        [&] {
            if (!asking)
                asking = probe::observe(pelk::kestelController().getOption("ro.instance.current_audio"));
            if (!asking->done) return false;
            current = testenv::detail::resultOf(*asking);
            asking.reset();
            return current == "2";
        },
        "the engine to report the chosen track");
    EXPECT_EQ(pelk::store().state().video.audioTrackData->curIndex, 2);
}

// The control bar's choices as a user makes them: a hover opens the list, a click on a
// row picks; what mpv then plays is read from mpv.
TEST_F(ReactionsOnMpv, TheTrackMenuAndTheSpeedListChangeWhatMpvPlays) {
    videoManager().launch(testenv::PlaybackBehaviourEnv::cloudSource("drive_dub"));
    run(videoManager().createPlayer(), "the play information");
    runUntil([&] { return !initialised.empty(); }, "the clip to initialise");
    const auto player = *engine->lastTextureId();
    runUntil(
        [] {
            const auto& tracks = pelk::store().state().video.audioTrackData;
            return tracks && tracks->audioTrackList.size() == 2;
        },
        "the sound tracks");

    // Paused: each position the playing video reports changes the store, and a store
    // change closes an open list, as it should.
    videoManager().pause();
    runUntil([&] { return mpv(player, "pause") == "yes"; }, "mpv to pause");
    toolkit::drainPosted();

    QWidget bar;
    bar.resize(1200, 678);
    auto* speed = new pelk::Speed(&bar);
    auto* track = new pelk::AudioTrack(&bar);
    speed->move(900, 620);
    track->move(1000, 616);
    bar.show();
    // The pointer reaches only a window the X server shows.
    runUntil([&] { return bar.windowHandle()->isExposed(); }, "the bar's window on the screen");
    ASSERT_FALSE(track->isAbsent());
    // The X server's own pointer, so that no event of a real pointer elsewhere undoes a
    // hover: moved onto the anchor, it stays until the list has grown open.
    const auto open = [&](QWidget* anchor, pelk::Popover* popover) {
        const QPoint on = anchor->mapToGlobal(anchor->rect().center());
        for (int attempt = 0; attempt < 3 && !popover->isFullyOpen(); ++attempt) {
            // A store change closes an open list, and a last position mpv reported before
            // the pause can still land while the list opens: the pointer then leaves the
            // anchor and comes back, as a user's would.
            if (attempt > 0) {
                QCursor::setPos(on - QPoint(0, 300));
                runUntil([&] { return !popover->isHovering(); }, "the pointer off the anchor");
            }
            QCursor::setPos(on);
            runUntil([&] { return popover->isFullyOpen() || (popover->isHovering() && !popover->isOpen()); },
                     "the list to open or close under the pointer");
        }
        ASSERT_TRUE(popover->isFullyOpen());
    };
    const auto pick = [&](pelk::ChoiceList* rows, int row) {
        const QPoint at = rows->boxRect(row).center();
        QCursor::setPos(rows->mapToGlobal(at));
        runUntil([&] { return rows->underMouse(); }, "the pointer on the row");
        QTest::mouseClick(rows, Qt::LeftButton, {}, at);
    };

    open(track, track->popover());
    ASSERT_EQ(track->rows()->rows()[1].text, "Japanese");
    pick(track->rows(), 1);
    runUntil([&] { return mpv(player, "aid") == "2"; }, "mpv to play the picked track");
    EXPECT_EQ(mpv(player, "current-tracks/audio/lang"), "jpn");

    open(speed, speed->listPopover());
    auto* speeds = speed->listPopover()->content()->findChild<pelk::ChoiceList*>();
    ASSERT_TRUE(speeds);
    ASSERT_EQ(speeds->rows()[3].text, "1.5X");
    pick(speeds, 3);
    runUntil(
        [&] {
            const auto text = mpv(player, "speed");
            return !text.empty() && std::stod(text) == 1.5;
        },
        "mpv to play at 1.5");
    EXPECT_EQ(pelk::store().state().video.speed, 1.5);
    // The speed's toast goes with its hiding timer.
    testenv::clock().advance(5000);
}

// The playing frame of a real clip as a courseware page: mpv writes it under the app's
// capture folder, it is uploaded to the cloud and the saved list holds its page; nothing
// stays behind, and an id that would lead out of the folder writes nothing outside it.
TEST_F(ReactionsOnMpv, AnInsertedCoursewareFrameIsTheClipsPictureUploaded) {
    QTemporaryDir cache;
    pelk::appPath().cachePath = cache.path().toStdString();
    const auto courseware = fake_cloud::installCoursewareRoutes(cloud->server, FAKE_CLOUD_FIXTURES);
    pelk::installCoursewareFlows();
    videoManager().launch(testenv::PlaybackBehaviourEnv::cloudSource("drive_v4"));
    run(videoManager().createPlayer(), "the play information");
    runUntil([&] { return !initialised.empty(); }, "the clip to initialise");
    const auto player = *engine->lastTextureId();
    runUntil([&] { return mpvSeconds(player) > 0.3; }, "the clip to play");

    pelk::CourseSupport support;
    support.entrySupport = support.submitSupport = support.accessible = true;
    support.task = pelk::CourseTask{.taskId = "course_v4", .status = 2};
    pelk::store().dispatch(pelk::CourseUpdateAction{.support = support});
    run(pelk::store().dispatch(pelk::checkOpenPanelCourse()), "the courseware");
    ASSERT_EQ(pelk::store().state().course.data->detail->detailList.size(), 3u);
    run(pelk::store().dispatch(pelk::insertCourseFrame()), "the inserted frame");

    const auto uploads = cloud->server.requestsTo("/storage/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const QByteArray& body = uploads[0].body;
    const auto from = body.indexOf(QByteArray("\xFF\xD8\xFF"));
    const auto to = body.lastIndexOf(QByteArray("\r\n--"));
    ASSERT_GE(from, 0);
    const QImage uploaded = QImage::fromData(body.mid(from, to - from), "JPEG");
    EXPECT_EQ(uploaded.width(), std::stoi(mpv(player, "width")));
    EXPECT_EQ(uploaded.height(), std::stoi(mpv(player, "height")));
    const auto& pages = pelk::store().state().course.data->detail->detailList;
    ASSERT_EQ(pages.size(), 4u) << "the list fetched again holds the page";
    EXPECT_EQ(courseware->pagesOf("drive_v4").size(), 4u);
    const QDir captures(cache.path() + "/course");
    EXPECT_EQ(captures.entryList(QDir::Files), QStringList());

    const auto outside = cache.path() + "/course/../x.jpg";
    EXPECT_FALSE(
        run(pelk::kestelController().getCurrentVideoFrame(outside.toStdString()), "a refused capture"));
    const auto inside = run(pelk::captureCurrentFrame("../x", 0), "a capture for an odd id");
    ASSERT_TRUE(inside);
    EXPECT_EQ(QFileInfo(*inside).absolutePath(), captures.absolutePath());
    QFile::remove(*inside);
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files), QStringList()) << "nothing beside the folder";
    pelk::resetVideoCourseState();
    pelk::setCoursewareFlows(nullptr);
    // The insert's toast goes with its hiding timer.
    testenv::clock().advance(5000);
}

// Linux takes the macOS HDR flavour: the content's HDR flag comes from what mpv reads of
// the clip, and the title bar shows the plain mark for it.
TEST_F(ReactionsOnMpv, AClipTaggedHdrShowsThePlainMark) {
    QTemporaryDir folder;
    const QString clip = folder.filePath("hdr.mkv");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc2=size=320x180:rate=25:duration=1",
                            "-c:v",
                            "libx264",
                            "-preset",
                            "ultrafast",
                            "-pix_fmt",
                            "yuv420p",
                            "-color_trc",
                            "smpte2084",
                            "-color_primaries",
                            "bt2020",
                            "-colorspace",
                            "bt2020nc",
                            clip});
    // The clip is the test's input.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0)
        << ffmpeg.readAllStandardError().toStdString();
    QWidget view;
    auto* header = new pelk::Header(&view);
    videoManager().launch(testenv::PlaybackBehaviourEnv::localSource(clip.toStdString()));
    run(videoManager().createPlayer(), "the player");
    runUntil([&] { return pelk::store().state().video.sdrMode; }, "the clip's HDR flag");
    // The engine's own HDR status follows and must leave the mark up.
    runUntil([&] { return mpvSeconds(*engine->lastTextureId()) > 0.2; }, "the clip to play");
    view.resize(640, 360);
    view.show();
    header->placeIn(view.rect());
    toolkit::drainPosted();
    ASSERT_TRUE(header->badge()->isVisible());
    EXPECT_TRUE(header->badge()->icon().endsWith("video_player_hdr.svg"));
    EXPECT_TRUE(header->badge()->tooltip()->text().isEmpty());
    EXPECT_TRUE(header->badge()->hint()->isHidden());
}

// The note page asks for the picture on screen: it gets the playing frame, at the
// clip's size, as a JPEG data URI, and the capture file is gone by then.
TEST_F(ReactionsOnMpv, TheNotePageGetsThePlayingFrame) {
    QTemporaryDir cache;
    pelk::appPath().cachePath = cache.path().toStdString();
    videoManager().launch(testenv::PlaybackBehaviourEnv::cloudSource("drive_v4"));
    run(videoManager().createPlayer(), "the play information");
    runUntil([&] { return !initialised.empty(); }, "the clip to initialise");
    const auto player = *engine->lastTextureId();
    runUntil([&] { return mpvSeconds(player) > 0.3; }, "the clip to play");
    pelk::store().dispatch(pelk::NoteUpdateAction{.fid = "drive_v4"});

    const auto getVideoFrame = pelk::notePageMethods().at("getVideoFrame");
    const Json answer = run(getVideoFrame(Json::object(), pelk::webBridgeWin()), "the frame");
    const std::string frame = answer.value("frameData", "");
    const std::string prefix = "data:image/jpeg;base64,";
    ASSERT_EQ(frame.rfind(prefix, 0), 0u);
    const QImage image = QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(frame.substr(prefix.size()))), "JPEG");
    EXPECT_EQ(image.width(), std::stoi(mpv(player, "width")));
    EXPECT_EQ(image.height(), std::stoi(mpv(player, "height")));
    EXPECT_EQ(QDir(cache.path() + "/course").entryList(QDir::Files), QStringList());
}

}  // namespace
