#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "fake_cloud/note_page_route.h"
#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/note/note_qt_page.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/component/image_preview/image_preview_viewer.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/user_actions.h"
#include "tests/pelk_video_paly/biz/feature_check_env.h"
#include "webview_qt/qt_web_engine_client.h"

namespace pelk {
namespace note_page_on_qt_test {

using toolkit::Json;

class SeekWatch : public VideoManagerEventObserver {
public:
    SeekWatch() { videoManager().addObserver(this); }
    ~SeekWatch() override { videoManager().removeObserver(this); }
    SeekWatch(const SeekWatch&) = delete;
    SeekWatch& operator=(const SeekWatch&) = delete;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override {
        if (from == SeekFrom::note) seeks.push_back(seconds);
    }
    std::vector<int> seeks;
};

// The stand-in note page (served by the fake cloud) in a real Qt WebEngine view, with
// the bridge between them: every case is a scenario the page runs, reported back
// through the page's statistics.
class NotePageOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";
        // The engine's sandbox refuses to start as root; the product keeps it on.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Xvfb has no camera or microphone: the engine's stand-in devices let a page's
        // request reach the permission question. Read when the engine starts.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
        ASSERT_TRUE(webview_qt::QtWebEngineClient::factory()) << "the web view client is not built";
        window.resize(480, 640);
        NoteQtPage::Events events;
        events.onLoadStarted = [this](const QUrl& url) { loadsStarted.push_back(url); };
        events.onLoadFinished = [this](const QUrl&, bool ok) { loadsFinished.push_back(ok); };
        page = NoteQtPage::create(&window, std::move(events));
        ASSERT_TRUE(page);
        page->widget()->setGeometry(0, 0, 480, 640);
        window.show();
    }

    QUrl notePage(const std::string& query) const {
        return QUrl(QString::fromStdString(Config::noteWebUrl() + "?" + query));
    }

    // The page's report of `scenario`, once it came (within the time limit).
    Json report(const std::string& scenario, int timeoutMs = 30000) {
        const std::string name = "note_test_" + scenario;
        testenv::detail::settleOnRealEvents([&] { return !env.stats("fact.others", name).empty(); },
                                            timeoutMs);
        const auto reports = env.stats("fact.others", name);
        return reports.empty() ? Json() : reports.back();
    }
    Json run(const std::string& scenario, const std::string& query = "") {
        page->load(notePage("scenario=" + scenario + query));
        return report(scenario);
    }
    // For scenarios whose requests wait on the shell: it answers everything it gets.
    Json runAnsweringShell(const std::string& scenario) {
        page->load(notePage("scenario=" + scenario));
        const std::string name = "note_test_" + scenario;
        testenv::detail::settleOnRealEvents(
            [&] {
                env.shell.answerAll();
                return !env.stats("fact.others", name).empty();
            },
            30000);
        const auto reports = env.stats("fact.others", name);
        return reports.empty() ? Json() : reports.back();
    }
    // Another origin: the same page from a server on another port.
    std::unique_ptr<fake_cloud::FakeCloudServer> elsewhere() {
        auto server = std::make_unique<fake_cloud::FakeCloudServer>();
        fake_cloud::installNotePageRoute(*server, FAKE_CLOUD_FIXTURES);
        EXPECT_TRUE(server->listen());
        return server;
    }

    testenv::FeatureCheckEnv env{"drive_v1"};
    std::vector<QUrl> loadsStarted;
    std::vector<bool> loadsFinished;
    QWidget window;
    std::shared_ptr<NoteQtPage> page;
};

TEST_F(NotePageOnQt, MalformedMessagesGetNoAnswerAndAnswersArriveIntact) {
    args().parse({"appVersion=3.2.1"});
    const Json seen = run("protocol");
    ASSERT_FALSE(seen.is_null()) << "the page never reported";
    EXPECT_EQ(seen["version"],
              R"({"id":"r0","method":"getAppVersion","data":{"appVersion":"3.2.1"},"type":"RESPONSE"})");
    EXPECT_EQ(seen["unknown"], R"({"id":"r1","method":"nope","error":"invalid_method","type":"RESPONSE"})");
    EXPECT_EQ(seen["quirkyIdKept"], true) << "a quote, backslash, line break and U+2028 survive the delivery";
    EXPECT_EQ(seen["missingId"],
              R"({"id":"","method":"getAppVersion","data":{"appVersion":"3.2.1"},"type":"RESPONSE"})");
    // Three answers and the one without an id: the empty text, the array and the lone
    // brace got none.
    EXPECT_EQ(seen["received"], 4);
}

TEST_F(NotePageOnQt, ThePageSetsTheMarks) {
    ASSERT_FALSE(run("blocks").is_null());
    EXPECT_EQ(store().state().note.timeBlocks,
              (std::vector<NoteTimeBlock>{{5, "a"}, {12, "text time"}, {20, "real time"}}));
}

TEST_F(NotePageOnQt, TheNotePageAloneLearnsTheUserAndMovesTheVideo) {
    store().dispatch(UpdateUserInfoAction{.isLogin = true, .uid = "u42"});
    const Json user = run("user");
    EXPECT_EQ(user["keys"], "uid,plexid,userInfo,memberInfo,cookies");

    SeekWatch watch;
    ASSERT_FALSE(run("seek").is_null());
    EXPECT_EQ(watch.seeks, (std::vector<int>{42}));

    // The same page from another port (another origin): it asks to seek and for the
    // user, then hands over to the note page how many answers it got.
    const auto foreign = elsewhere();
    const std::string next = Config::noteWebUrl();
    page->load(QUrl(QString::fromStdString(foreign->baseUrl() + fake_cloud::kNotePagePath +
                                           "?scenario=foreign&next=" + next)));
    const Json relay = report("relay");
    ASSERT_FALSE(relay.is_null()) << "the foreign page never handed over";
    EXPECT_EQ(relay["answers"], "0");
    EXPECT_EQ(watch.seeks, (std::vector<int>{42}));
}

TEST_F(NotePageOnQt, AFrameInsideThePageHasNoChannel) {
    const Json seen = run("iframe");
    EXPECT_EQ(seen["channelHere"], "object");
    EXPECT_EQ(seen["channelInFrame"], "undefined");
}

TEST_F(NotePageOnQt, TheViewTakesTheFocusForThePage) {
    const Json seen = run("focus");
    EXPECT_EQ(seen["error"], "");
}

// The view reports each load and whether it came through; a page that cannot be
// reached is the engine's error page, not a blank panel.
TEST_F(NotePageOnQt, LoadsAreReportedWithTheirOutcome) {
    ASSERT_FALSE(run("idle").is_null());
    ASSERT_FALSE(loadsStarted.empty());
    testenv::detail::settleOnRealEvents([&] { return !loadsFinished.empty(); }, 10000);
    ASSERT_EQ(loadsFinished.size(), 1u);
    EXPECT_TRUE(loadsFinished[0]);

    page->load(QUrl(QString("http://127.0.0.1:%1/").arg(testenv::closedPort())));
    testenv::detail::settleOnRealEvents([&] { return loadsFinished.size() == 2; }, 20000);
    ASSERT_EQ(loadsFinished.size(), 2u);
    EXPECT_FALSE(loadsFinished[1]);
}

TEST_F(NotePageOnQt, ThePageShowsEachKindOfToastAndTheButtonOpensTheFolder) {
    std::vector<ToastMessage> shown;
    QObject::connect(&Toast::instance(), &Toast::changed, &window, [&] {
        const auto& current = Toast::instance().current();
        if (current && (shown.empty() || shown.back().serial != current->serial)) shown.push_back(*current);
    });
    const Json seen = run("toast");
    ASSERT_FALSE(seen.is_null()) << "the page never reported";

    struct Expected {
        std::string text, icon;
        std::int64_t duration;
        std::string button;
    };
    const std::vector<Expected> expected{
        {"saved", kToastSuccessIcon, 3000, ""},
        {"not saved", kToastFailIcon, 3000, ""},
        {"exported here", kToastSuccessIcon, Toast::kDefaultDuration, ""},  // type 3 without a file
        {"plain", "", Toast::kDefaultDuration, ""},
        {"exported", kToastSuccessIcon, 5000, "去查看"},
    };
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].icon, expected[i].icon);
        EXPECT_EQ(shown[i].duration, expected[i].duration);
        EXPECT_EQ(shown[i].buttonText, expected[i].button);
    }

    Toast::tapButton();
    env.shell.answerAll();
    const auto opened = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["data"]["name"], "openCloudFolderWithAnchor");
    EXPECT_EQ(opened[0]["data"]["fid"], "f1");
    EXPECT_EQ(opened[0]["data"]["dirFid"], "d1");
    const auto clicks = env.stats("fact.click", "note_export_toast");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["from"], "page");
    // The toast with the button runs its course.
    testenv::clock().advance(5000 + Toast::kHideDelayMs + Toast::kFadeMs);
}

TEST_F(NotePageOnQt, ThePageOpensThePurchasePageOnTheTabItAsksFor) {
    ASSERT_FALSE(runAnsweringShell("pay").is_null()) << "a request was left unanswered";
    const auto opened = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["data"], (Json{{"name", "openPay"}, {"entry", "note_space"}, {"hopeTab", "zvip"}}));
    EXPECT_EQ(opened[1]["data"], (Json{{"name", "openPay"}, {"entry", "note_vip"}}));
}

// The page hears back only once the viewer is closed; the viewer opens at the picture
// the page names and reports how it loaded.
TEST_F(NotePageOnQt, ThePageOpensThePicturesAndIsAnsweredWhenTheyClose) {
    for (const char* path : {"/img/one.png", "/img/two.png"}) {
        env.cloud.server.route("GET", path, [](const fake_cloud::HttpRequest&) {
            QImage image(64, 32, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return fake_cloud::HttpAnswer{
                .status = 200, .headers = {{"Content-Type", "image/png"}}, .body = bytes};
        });
    }
    ImagePreviewHelper::setContext(&window);
    const std::string base = env.cloud.server.baseUrl();
    page->load(notePage("scenario=preview&images=" + base + "/img/one.png," + base + "/img/two.png"));
    ImagePreviewViewer* viewer = nullptr;
    testenv::detail::settleOnRealEvents(
        [&] {
            const auto viewers = window.findChildren<ImagePreviewViewer*>();
            viewer = viewers.isEmpty() ? nullptr : viewers.last();
            return viewer && viewer->status() != ImagePreviewViewer::Status::loading;
        },
        30000);
    ASSERT_TRUE(viewer) << "no picture viewer opened";
    EXPECT_EQ(viewer->index(), 1);
    const auto loads = env.stats("fact.event", "note_fullscreen_loading");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["loading_result"], "success");
    EXPECT_TRUE(env.stats("fact.others", "note_test_preview").empty()) << "answered before the viewer closed";

    QTest::mouseClick(viewer, Qt::LeftButton, {}, viewer->rect().center());
    const Json seen = report("preview");
    ASSERT_FALSE(seen.is_null()) << "closing the viewer did not answer the page";
    EXPECT_EQ(seen["error"], "");
}

// The camera and the microphone are the note page's alone: a frame the page embeds
// from another origin is refused even though the page lets it ask.
TEST_F(NotePageOnQt, OnlyTheNotePageOriginGetsTheCameraAndMicrophone) {
    const auto foreign = elsewhere();
    const Json seen = run("media", "&frame=" + foreign->baseUrl() + fake_cloud::kNotePagePath);
    ASSERT_FALSE(seen.is_null()) << "the page never reported";
    EXPECT_EQ(seen["here"], "granted");
    EXPECT_EQ(seen["inFrame"], "NotAllowedError");
}

}  // namespace note_page_on_qt_test
}  // namespace pelk
