/*
 * Checks the mpv engine from the app's side, with real clips and subtitles and with local servers.
 * Most tests load a clip, which leaves it paused, then send options or calls over the channel and
 * compare the events and answers with mpv's own properties. Work in the engine finishes later than
 * the call that asked for it, so a change is waited for with runUntil() or waitForEvent() before
 * it is checked. The later tests follow frames into the texture registry and on to the views that
 * show them.
 */
#include "plugins/mpv_engine/mpv_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "plugins/engine_channel.h"
#include "tests/plugins/mpv_engine/engine_fixture.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "tests/support/gl_video_policy.h"
#include "tests/support/hostile_server.h"
#include "tests/support/probe.h"
#include "tests/support/wait_for.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/texture/shared_gl.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/api/gl_texture_view.h"
#include "vell_video_plugin/api/texture_view.h"

using enginetest::EngineFixture;
using toolkit::Json;

namespace {

// What only the real engine can show: real files, tracks, subtitles and frames.
class MpvEngineTest : public ::testing::Test {
protected:
    MpvEngineTest() : f(enginetest::mpvHarness()) {}

    // Returns once the player has reported itself initialized, so tracks and options can be read
    // straight away. It does not start playback; tests that need that call "play" themselves.
    std::int64_t load(const QString& path = testmedia::clips().clip) {
        const auto player = f.create(path);
        f.waitForEvent("initialized");
        return player;
    }
    void setOption(std::int64_t player, const std::string& key, const std::string& value) {
        f.call("setOption", Json{{"textureId", player}, {"key", key}, {"value", value}});
    }
    // The answer has to be a string: get() throws on another type, which fails the test.
    std::string option(std::int64_t player, const std::string& key) {
        return f.call("getOption", Json{{"textureId", player}, {"key", key}, {"param", ""}})
            .get<std::string>();
    }
    // The metadata answer is a string that itself holds JSON, so it is parsed a second time. The
    // tests ask for kind 2 to get audio and 3 to get subtitles; with no match the result is an
    // empty array.
    Json tracksOf(std::int64_t player, int kind) {
        const auto meta =
            toolkit::parseJson(f.call("getMetaData", Json{{"textureId", player}}).get<std::string>());
        auto out = Json::array();
        for (const auto& t : meta.at("tracks"))
            if (t.at("track_type") == kind) out.push_back(t);
        return out;
    }
    // Asks mpv past the channel, so a test can tell a value the engine merely stored from one that
    // mpv took over.
    std::string mpvProperty(std::int64_t player, const char* name) {
        return f.engine().mpv()->propertyText(player, name);
    }
    // Lines come in the order they were shown, repeats included, since the current player was
    // created.
    std::vector<std::string> subtitleLines() const {
        std::vector<std::string> out;
        for (const auto& e : f.events)
            if (e.value("event", "") == "subtitlesRender") out.push_back(e.value("text", "?"));
        return out;
    }

    EngineFixture f;
};

}  // namespace

TEST_F(MpvEngineTest, AFileThatIsNotMediaGivesAnErrorWithAnIntegerCode) {
    f.create(testmedia::clips().notMedia);
    const auto error = f.waitForEvent("onError");
    ASSERT_TRUE(error["extra"].is_number_integer());
    // Zero could be taken for "no error", so the code must be another number.
    EXPECT_NE(error["extra"], 0);
    const auto kinds = f.kinds();
    // The player must not have claimed to be ready before it failed.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "initialized"), 0);
}

// Cores are made off the UI thread; an engine that goes while some are still being
// made ends them (the sanitizer build sees any left behind) and the creations fail.
TEST(MpvEngineLifetime, AnEngineGoneWhilePlayersAreBeingMadeEndsTheirCoresAndFailsTheirCreation) {
    qputenv(plugins::MpvEngine::kHeadlessVariable, "1");
    auto engine = std::make_unique<plugins::MpvEngine>();
    // A bare channel instead of the fixture, because the engine has to go in the middle of the
    // calls while the fixture keeps its own until the end.
    toolkit::MethodChannel channel{plugins::engine_channel::kMethodChannel};
    std::vector<std::shared_ptr<probe::Outcome<Json>>> creations;
    // The calls are only observed, not waited for. No events are run between them and the reset
    // below, so their answers are still open when the engine goes.
    for (int i = 0; i < 3; ++i)
        creations.push_back(probe::observe(channel.invokeMethod(
            "create", Json{{"uri", QUrl::fromLocalFile(testmedia::clips().clip).toString().toStdString()},
                           {"headers", nullptr},
                           {"option", Json::object()}})));
    engine.reset();
    testenv::detail::settleOnRealEvents(
        [&] {
            // Done means answered in either way; whether it was with an error is checked
            // afterwards. A creation that was never answered would run into the 30 s limit
            // instead.
            return std::all_of(creations.begin(), creations.end(), [](const auto& c) { return c->done; });
        },
        30000);
    for (const auto& c : creations) EXPECT_TRUE(c->error) << "a creation answered after its engine was gone";
}

TEST_F(MpvEngineTest, ASoundWithoutPictureInitialisesWithItsLengthAndNoSize) {
    const auto player = f.create(testmedia::clips().audioOnly);
    const auto initialized = f.waitForEvent("initialized");
    // The length is in milliseconds, with room for the container's length not being exactly two
    // seconds.
    EXPECT_NEAR(initialized["duration"].get<double>(), 2000, 100);
    EXPECT_EQ(initialized["width"], 0);
    EXPECT_EQ(initialized["height"], 0);
    // Asked right after the event with no wait between, so the tracks must be known by the time
    // "initialized" is sent.
    EXPECT_EQ(tracksOf(player, 2).size(), 1u) << "the track list is read before the app asks";
    const auto kinds = f.kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "onError"), 0);
}

TEST_F(MpvEngineTest, ListsTheAudioTracksAndSwitchesToTheOneSelected) {
    const auto player = load();
    const auto audio = tracksOf(player, 2);
    ASSERT_EQ(audio.size(), 2u);
    // The whole object is compared, so an extra or missing field fails as well. The index counts
    // from 1 within the audio tracks, as mpv's own track ids do.
    EXPECT_EQ(audio[0], (Json{{"track_type", 2},
                              {"track_index", 1},
                              {"track_title", "English"},
                              {"track_language", "eng"},
                              {"track_is_plugin", false}}));
    EXPECT_EQ(audio[1]["track_title"], "Japanese");
    EXPECT_EQ(audio[1]["track_language"], "jpn");
    EXPECT_EQ(tracksOf(player, 1).size(), 1u);
    EXPECT_EQ(option(player, "ro.instance.current_audio"), "1");

    // The option takes text, so dump() turns the number 2 into "2".
    setOption(player, "rw.instance.select_audio", audio[1]["track_index"].dump());
    // Setting the option returns before the switch is made, so the answer is polled until it
    // changes.
    f.runUntil([&] { return option(player, "ro.instance.current_audio") == "2"; });
    // The reported track could be a stored copy; mpv's own property shows that the switch took
    // place.
    EXPECT_EQ(mpvProperty(player, "aid"), "2");
    EXPECT_EQ(option(player, "ro.metadata.is_hdr"), "0");
}

TEST_F(MpvEngineTest, AnHdrVideoIsReportedAsSuchFromItsStart) {
    const auto player = load(testmedia::clips().hdrClip);
    // The search starts at the first event, so this also finds a status sent before load()
    // returned.
    EXPECT_EQ(f.waitForEvent("onHDRStatus")["status"], 1);
    EXPECT_EQ(option(player, "ro.metadata.is_hdr"), "1");
}

TEST_F(MpvEngineTest, AnAddedSubtitleIsAnnouncedListedAndItsLinesReachTheApp) {
    struct Case {
        const char* name;
        Json request;
    };
    QFile srt(testmedia::clips().subtitles);
    ASSERT_TRUE(srt.open(QIODevice::ReadOnly));
    const auto content = srt.readAll().toStdString();
    // The same subtitles reach the engine in two ways, as a path and as the text itself, and both
    // must end in the same events.
    const Case cases[] = {
        {"file",
         {{"subtitle_id", "s1"},
          {"subtitle_context", "s1"},
          {"subtitle_url", testmedia::clips().subtitles.toStdString()}}},
        {"text", {{"subtitle_id", "s2"}, {"subtitle_context", "s2"}, {"subtitle_content", content}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player for each case: its creation empties the event list, so lines shown in the
        // first case cannot satisfy the second.
        const auto player = load();
        setOption(player, "rw.instance.add_subtitle", c.request.dump());
        const auto added = f.waitForEvent("subtitlesAdded");
        EXPECT_EQ(added["success"], true);
        EXPECT_EQ(added["values"]["subtitle_id"], c.request["subtitle_id"]);
        ASSERT_TRUE(added["values"]["subtitle_index"].is_string());
        const auto subtitles = tracksOf(player, 3);
        ASSERT_EQ(subtitles.size(), 1u);
        EXPECT_EQ(subtitles[0]["track_is_plugin"], true);
        // The track list holds the index as a number and the event holds it as a string, so the
        // number is written out for the comparison.
        EXPECT_EQ(subtitles[0]["track_index"].dump(), added["values"]["subtitle_index"].get<std::string>());
        // Added, not shown: the app chooses the track itself.
        EXPECT_EQ(mpvProperty(player, "sid"), "no");

        setOption(player, "rw.instance.select_subtitle",
                  added["values"]["subtitle_index"].get<std::string>());
        // Lines are sent as playback reaches them, so the paused clip has to be started.
        f.call("play", Json{{"textureId", player}});
        // Waits for the later line and then looks for the earlier one, which shows that lines come
        // one after another and that the first was not lost.
        f.runUntil([&] {
            const auto lines = subtitleLines();
            return std::find(lines.begin(), lines.end(), "Second line") != lines.end();
        });
        const auto lines = subtitleLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "First line"), lines.end());
        // The app draws the text: mpv draws none into the picture.
        EXPECT_EQ(mpvProperty(player, "sub-visibility"), "no");
        // Ends this player before the next case makes its own.
        f.call("dispose", Json{{"textureId", player}});
    }
}

TEST_F(MpvEngineTest, ASubtitleThatCannotBeLoadedIsAnnouncedAsAFailure) {
    const auto player = load();
    const std::string requests[] = {
        Json{{"subtitle_id", "a"}, {"subtitle_url", "relative/clip.srt"}}.dump(),
        Json{{"subtitle_id", "a"},
             {"subtitle_url", (testmedia::clips().folder + "/missing.srt").toStdString()}}
            .dump(),
        Json{{"subtitle_id", "a"}, {"subtitle_url", "https://example.invalid/x.srt"}}.dump(),
        // Generated or indirect sources name no file: mpv would make or follow them.
        Json{{"subtitle_id", "a"}, {"subtitle_url", "av://lavfi:sine"}}.dump(),
        Json{{"subtitle_id", "a"}, {"subtitle_url", "lavfi://sine"}}.dump(),
        Json{{"subtitle_id", "a"}, {"subtitle_url", "edl://" + testmedia::clips().subtitles.toStdString()}}
            .dump(),
        Json{{"subtitle_id", "a"}, {"subtitle_url", "memory://1\n00:00:01,000 --> 00:00:02,000\nx\n"}}.dump(),
        "not json",
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request);
        // Each request gives the same kind of event, so the search starts behind those already
        // there. Without this the first failure would answer for all the later ones.
        const auto from = f.events.size();
        setOption(player, "rw.instance.add_subtitle", request);
        const auto added = f.waitForEvent("subtitlesAdded", from);
        EXPECT_EQ(added["success"], false);
        // A failure has the same shape as a success, with "-1" as text in place of an index. The
        // id is not compared, since the request that is not JSON has none.
        EXPECT_EQ(added["values"]["subtitle_index"], "-1");
    }
    // A failed request must not leave a track behind in the list either.
    EXPECT_TRUE(tracksOf(player, 3).empty());
}

TEST_F(MpvEngineTest, OptionsThatTryToReachMpvDirectlyChangeNothingAndAreKept) {
    const auto player = load();
    // Some keys are mpv's own option names; the others are names in the engine's style with more
    // in the value than belongs there. In "2; quit" a parser that stops at the first bad character
    // would still read 2, so the speed checked below shows that a value counts only if the whole
    // of it parses.
    const std::pair<std::string, std::string> attempts[] = {
        {"scripts", "/tmp/evil.lua"},
        {"input-ipc-server", "/tmp/evil.sock"},
        {"rw.instance.script", "--script=/tmp/evil.lua"},
        {"rw.instance.set_playback_speed", "2.0\nrun /bin/sh -c id"},
        {"rw.instance.set_playback_speed", "2; quit"},
        {"rw.instance.select_audio", "2 input-ipc-server=/tmp/evil.sock"},
        {"rw.instance.full_screen", "yes\nquit"},
        {"rw.instance.kestel_str", "{\"input-ipc-server\":\"/tmp/evil.sock\"}"},
    };
    for (const auto& [key, value] : attempts) setOption(player, key, value);
    for (const auto& [key, value] : attempts) {
        if (key == "rw.instance.set_playback_speed") continue;  // set twice: the last one stays
        // The engine gives back the exact text it was sent, even though mpv did not act on it.
        EXPECT_EQ(option(player, key), value) << key;
    }
    EXPECT_EQ(option(player, "rw.instance.set_playback_speed"), "2; quit");
    // A value that parses reaches mpv, so everything before it has been handled.
    setOption(player, "rw.instance.subtitle_time_diff_ms", "250");
    // The option is in milliseconds and mpv's delay in seconds: 250 / 1000 is printed as
    // "0.250000".
    f.runUntil([&] { return mpvProperty(player, "sub-delay") == "0.250000"; });
    EXPECT_EQ(mpvProperty(player, "scripts"), "");
    EXPECT_EQ(mpvProperty(player, "input-ipc-server"), "");
    // Normal speed: neither of the two speed values above got through, not even its leading 2.
    EXPECT_EQ(mpvProperty(player, "speed"), "1.000000");
    EXPECT_EQ(mpvProperty(player, "aid"), "1");
    EXPECT_EQ(mpvProperty(player, "fullscreen"), "no");
    // Still there, still paused at the start.
    EXPECT_LT(f.call("position", Json{{"textureId", player}}).get<std::int64_t>(), 100);
}

TEST_F(MpvEngineTest, HeadersThatWouldSplitALineAreDropped) {
    const auto player =
        f.create(testmedia::clips().clip, Json{{"headers",
                                                {{"referer", "https://drive.example/"},
                                                 {"x-evil", "a\r\ninput-ipc-server: /tmp/evil.sock"},
                                                 {"bad name", "v"}}}});
    f.waitForEvent("initialized");
    // One header is left of three: a line break in the value or a space in the name drops that
    // header alone, and the rest of the request goes on.
    EXPECT_EQ(mpvProperty(player, "http-header-fields"), "referer: https://drive.example/");
}

TEST_F(MpvEngineTest, StreamCookiesStayWithTheStreamsHostAcrossARedirect) {
    QFile clip(testmedia::clips().clip);
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const auto bytes = clip.readAll();
    // Declared before the server that redirects to it, so it outlives the answer function that
    // refers to it.
    testenv::HostileServer other;
    other.answer = [&](const testenv::HostileServer::Request&) {
        testenv::HostileServer::Answer answer;
        // The length is taken from the bytes read above, so the player gets the complete clip from
        // this server.
        answer.head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " +
                      QByteArray::number(bytes.size()) + "\r\n\r\n";
        answer.body = bytes;
        return answer;
    };
    testenv::HostileServer allowed(QHostAddress(QHostAddress::LocalHost));
    allowed.answer = [&](const testenv::HostileServer::Request&) {
        return testenv::HostileServer::redirect(other.url("/clip.mp4"));
    };
    // The "uri" among the extras replaces the one made from the path, so the clip is fetched from
    // the first server.
    f.create(testmedia::clips().clip,
             Json{{"uri", allowed.url("/clip.mp4")},
                  {"headers", {{"cookie", "__pus=p1; __kp=k1"}, {"referer", "https://drive.example/"}}}});
    // A request at the second server means that the redirect was followed; the test does not need
    // the clip to load.
    f.runUntil([&] { return !other.requests().empty(); });
    ASSERT_FALSE(allowed.requests().empty());
    // The cookie must reach the first server, or its absence at the second would prove nothing.
    EXPECT_NE(allowed.requests().front().headers.at("cookie").front().find("__pus=p1"), std::string::npos);
    EXPECT_FALSE(other.sawHeader("cookie"));
    // The other header does cross over, so it is the cookie alone that is held back and not the
    // headers as a whole.
    EXPECT_EQ(other.requests().front().headers.at("referer").front(), "https://drive.example/");
}

TEST_F(MpvEngineTest, FramesReachTheTextureInTheVideosSize) {
    const auto player = load();
    auto& textures = toolkit::TextureRegistry::instance();
    // The player is still paused: the first frame has to arrive without "play". Until then the
    // registry gives a null image.
    f.runUntil([&] { return !textures.latestFrame(player).isNull(); });
    const auto frame = textures.latestFrame(player);
    EXPECT_EQ(frame.size(), QSize(testmedia::kClipWidth, testmedia::kClipHeight));
    // The test picture is colourful: not a blank buffer.
    std::set<QRgb> colours;
    // Takes a pixel in 64 along the middle row; a frame 1280 wide gives 20 samples, of which at
    // least five must differ.
    for (int x = 0; x < frame.width(); x += 64) colours.insert(frame.pixel(x, frame.height() / 2));
    EXPECT_GT(colours.size(), 4u);
}

TEST_F(MpvEngineTest, SoftwareFramesCarryThePicturesColoursOpaque) {
    const auto player = load(testmedia::clips().colourClip);
    auto& textures = toolkit::TextureRegistry::instance();
    f.runUntil([&] { return !textures.latestFrame(player).isNull(); });
    const auto frame = textures.latestFrame(player);
    // Painted as it is into the window, and opaque (a format whose padding byte the
    // window would take for alpha, or that needs converting on every paint, fails here).
    EXPECT_FALSE(frame.hasAlphaChannel());
    const QColor expected = QColor::fromRgb(testmedia::kColourClipColour);
    // The middle of the picture, away from any edge effects. Swapped channels show up only if the
    // clip's red and blue lie more than 8 apart.
    const auto seen = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    // Through YUV and back: a few steps off at most, never red and blue swapped.
    EXPECT_NEAR(seen.red(), expected.red(), 8);
    EXPECT_NEAR(seen.green(), expected.green(), 8);
    EXPECT_NEAR(seen.blue(), expected.blue(), 8);
    EXPECT_EQ(seen.alpha(), 255);
    // What the window's backing store holds on this machine: a paint is a copy.
    EXPECT_EQ(frame.format(), QImage::Format_RGB32);
}

TEST_F(MpvEngineTest, FramesAreDrawnAtTheSizeTheLargestViewShowsThemAndNoLarger) {
    const auto player = load();
    auto& textures = toolkit::TextureRegistry::instance();
    // Playback keeps new frames coming, so a change of view size shows up in the next ones.
    f.call("play", Json{{"textureId", player}});
    const auto frameOfSize = [&](QSize size) {
        // Frames of the old size may still arrive after a view changes, so this waits for the
        // wanted size instead of judging the next frame.
        f.runUntil([&] { return textures.latestFrame(player).size() == size; });
        return textures.latestFrame(player);
    };
    // Held by pointer so that it can be taken away before the player, for the last check.
    auto window = std::make_unique<vell::TextureView>(player);
    window->resize(320, 180);
    window->show();
    EXPECT_EQ(frameOfSize(QSize(320, 180)).size(), QSize(320, 180));
    {
        // A larger view of the same texture, as a full-screen page would be; the
        // picture keeps its shape inside it.
        vell::TextureView fullScreen(player);
        // The width sets the limit here: 800 × 9 / 16 = 450, which fits into 600, so the frame is
        // 800×450 and not the view's full size.
        fullScreen.resize(800, 600);
        fullScreen.show();
        EXPECT_EQ(frameOfSize(QSize(800, 450)).size(), QSize(800, 450));
    }
    EXPECT_EQ(frameOfSize(QSize(320, 180)).size(), QSize(320, 180)) << "back to the view that is left";
    // Takes the last view away, which leaves no size to draw for.
    window.reset();
    EXPECT_EQ(frameOfSize(QSize(testmedia::kClipWidth, testmedia::kClipHeight)).size(),
              QSize(testmedia::kClipWidth, testmedia::kClipHeight))
        << "with no view, at the picture's own size";
}

TEST_F(MpvEngineTest, CapturesTheFrameAsAJpegOnlyInsideTheCacheFolder) {
    QTemporaryDir cache;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(cache.path()).mkpath("shots"));
    // A link inside the cache folder that leads out of it: a path through it begins with the cache
    // folder's name but ends up elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere.path(), cache.filePath("out")));
    const auto player = load();
    const auto capture = [&](const QString& path) {
        return f.call("getCurrentVideoFrame", Json{{"textureId", player}, {"filePath", path.toStdString()}});
    };
    EXPECT_EQ(capture(cache.filePath("shots/a.jpg")), false);  // no cache folder yet

    // Applies to the engine and not to one player, so no texture id is sent, and the player
    // already loaded follows it too.
    f.call("setGlobalOption", Json{{"key", "rw.global.cache_dir"}, {"value", cache.path().toStdString()}});
    // There has to be a picture before one can be captured.
    f.waitForEvent("firstFrame");
    EXPECT_EQ(capture(cache.filePath("shots/a.jpg")), true);
    QImageReader reader(cache.filePath("shots/a.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    // The capture has the picture's full size.
    EXPECT_EQ(reader.read().size(), QSize(testmedia::kClipWidth, testmedia::kClipHeight));

    // In order: outside the cache folder, out of it by "..", out of it by the link, into a folder
    // that does not exist, and a relative path.
    const QString refused[] = {
        elsewhere.filePath("b.jpg"),
        cache.filePath("shots/../../b.jpg"),
        cache.filePath("out/b.jpg"),
        cache.filePath("missing/b.jpg"),
        "shots/b.jpg",
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(capture(path), false);
    }
    // A refusal must also write nothing. This covers the two paths that lead here, the direct one
    // and the one through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

namespace {

// Bars above and below a 16:9 picture in a square view, colour in the middle.
void expectPictureInSquare(const QImage& drawn) {
    // In a view of 320 the 16:9 picture is 180 high, which leaves bars of 70 above and below. The
    // black points are at rows 10 and 309, well inside them.
    const int side = drawn.width();
    EXPECT_EQ(drawn.pixelColor(side / 2, side / 32), QColor(Qt::black));
    EXPECT_EQ(drawn.pixelColor(side / 2, side - 1 - side / 32), QColor(Qt::black));
    std::set<QRgb> colours;
    // For 320 this steps by 16 and takes 20 samples along the middle row. The side must be at
    // least 20, or the step would be 0 and the loop would not end.
    for (int x = 0; x < side; x += side / 20) colours.insert(drawn.pixel(x, side / 2));
    EXPECT_GT(colours.size(), 4u) << "no picture in the middle";
}

}  // namespace

TEST_F(MpvEngineTest, OnARealDisplayAGlViewShowsThePictureOfAFileWithoutSoundToItsEnd) {
    if (!toolkit::sharedGlAvailable())
        GTEST_SKIP() << "needs a display with OpenGL (xvfb-run with QT_QPA_PLATFORM=xcb)";
    // Set before the player is loaded, since its frames are expected to come from OpenGL from the
    // start.
    const testenv::GlVideoPolicyScope gl(toolkit::GlVideoPolicy::always);
    auto& textures = toolkit::TextureRegistry::instance();
    const auto player = load(testmedia::clips().silentClip);
    ASSERT_NE(textures.glSource(player), nullptr) << "frames should come from OpenGL here";

    vell::GlTextureView view(player);
    // Square on purpose, so that the 16:9 picture leaves the bars that expectPictureInSquare()
    // looks for.
    view.resize(320, 320);
    view.show();
    int wakes = 0;
    // Kept in a variable for the rest of the test. The callback writes to wakes, which is declared
    // first and so outlives the subscription.
    const auto frames = textures.onFrameAvailable(player, [&] { ++wakes; });
    f.call("play", Json{{"textureId", player}});
    // Several frames, so that the view is checked while the clip is running and not only on its
    // first picture.
    f.runUntil([&] { return wakes >= 5; });
    expectPictureInSquare(view.grabFramebuffer());
    // The view draws from the player's own source instead of from copied images.
    EXPECT_EQ(view.activeSource(), textures.glSource(player));
    EXPECT_EQ(textures.frameCount(player), 0u) << "nothing is rendered twice in software";

    // A second view, as a full-screen page over the window would be, while the first
    // one goes away: the picture goes on without the renderer being replaced.
    {
        vell::GlTextureView second(player);
        second.resize(160, 160);
        second.show();
        // At 160 the bars are 35 high and the black points lie at rows 5 and 154, so the same
        // check holds for the smaller view.
        expectPictureInSquare(second.grabFramebuffer());
    }
    // Playback must reach the end after the second view has gone, and without sound to keep time
    // by.
    f.waitForEvent("completed");
    const auto kinds = f.kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "onError"), 0);

    // The player goes first while the view stays, which is the order the checks below are about.
    f.call("dispose", Json{{"textureId", player}});
    EXPECT_EQ(textures.glSource(player), nullptr);
    const auto afterwards = view.grabFramebuffer();
    // The centre of the 320 view, where the picture was before, so black here means that no old
    // frame is left standing.
    EXPECT_EQ(afterwards.pixelColor(160, 160), QColor(Qt::black))
        << "a view outliving its player shows black";
    EXPECT_EQ(view.activeSource(), nullptr);
    f.call("releaseExtendChannel", Json{{"textureId", player}});
}
