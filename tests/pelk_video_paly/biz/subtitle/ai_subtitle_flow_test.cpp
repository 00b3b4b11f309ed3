/*
 * Runs the life of an AI subtitle against a scripted cloud server: submit, poll, load, and then
 * reuse, refusal or cancellation. A test scripts or holds answers, lets choose() dispatch the
 * user's choice, and then follows the returned item, which the flow updates while it works. Time
 * comes from the test clock, so polls fire when advance() moves it. Results are read from the
 * store's slice, the toasts, the engine's options, the sent events and the history kept in the
 * preferences. Scripts for an answer must be in place before the step that requests it.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_flow.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_bilingual.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_task.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_user_history.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/tools.h"
#include "tests/pelk_video_paly/biz/subtitle/subtitle_support.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/prefs/preferences.h"

using pelk::AISubtitleItem;
using pelk::AISubtitleItemPtr;
using pelk::store;
using toolkit::Json;

namespace {

constexpr const char* kResultPath = "/video/subtitle/result";
constexpr const char* kSubmitPath = "/video/subtitle/submit";
// Equals loadResults after exactly one successful AI load; a second load would add an entry and
// break the comparison.
const std::vector<std::map<std::string, bool>> kAIShown{{{"success", true}, {"type_ai", true}}};

// Wraps the data in the success envelope, code 0, so that a test states only the part it cares
// about.
fake_cloud::HttpAnswer resultAnswer(const Json& data) {
    return fake_cloud::HttpAnswer::json(Json{{"code", 0}, {"msg", "ok"}, {"data", data}}.dump());
}

Json completeData(const std::string& text) {
    // The subtitle travels as Base64 of its UTF-8 bytes, so line breaks and Chinese text pass
    // through the JSON unchanged.
    const QByteArray encoded = QByteArray::fromStdString(text).toBase64();
    return {{"status", 2}, {"progress", 100}, {"subtitle_content", encoded.toStdString()}};
}

class AISubtitleFlow : public ::testing::Test {
protected:
    testenv::SubtitleEnv s;
    // Refers into s, so s has to stay declared before it: members are initialised in the order of
    // declaration.
    fake_cloud::FakeCloudServer& cloud = s.env.cloud.server;

    std::size_t requestsTo(const std::string& path) const { return cloud.requestsTo(path).size(); }
    Json lastQuery(const std::string& path) const {
        const auto requests = cloud.requestsTo(path);
        // Needs at least one request to the path, since back() on an empty list is undefined;
        // tests check the count or wait for a request first. Every value comes back as a string,
        // hence comparisons such as "0".
        Json out = Json::object();
        for (const auto& [key, value] : requests.back().query.queryItems(QUrl::FullyDecoded))
            out[key.toStdString()] = value.toStdString();
        return out;
    }
    // The user chooses a language pair in the panel.
    AISubtitleItemPtr choose(const std::string& source, const std::string& target) {
        auto item = std::make_shared<AISubtitleItem>(source, target);
        // Detached, so the item is returned while the submission is still running. Tests must wait
        // for a visible effect, such as item->isPolling(), before checking results.
        toolkit::detach(store().dispatch(pelk::handleSubtitleLanguageSelected(s.slice(), item)));
        return item;
    }
    // Moves the clock by `ms` and lets whatever that starts on the network end.
    void advance(std::int64_t ms) {
        // The order matters: moving the clock fires due timers, the wait lets the requests they
        // start be answered, and draining runs the work posted by those answers. Checking earlier
        // could miss a late effect.
        testenv::clock().advance(ms);
        s.until([] { return !testenv::SubtitleEnv::requestOnItsWay(); });
        toolkit::drainPosted();
    }
    Json storedHistory() {
        auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
        // A history that was never written reads as an empty array rather than failing to parse.
        return toolkit::parseJson(prefs->getString("cloud_subtitleai_history_data").value_or("[]"));
    }
    void storeHistory(const Json& records) {
        auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(testenv::waitFor(prefs->setString("cloud_subtitleai_history_data", records.dump())));
    }
    std::vector<Json> sentEvents(const std::string& name) { return s.env.events("fact.event", name); }
};

// A submitted task is polled with the gap the service asks for until its text loads.
TEST_F(AISubtitleFlow, ASubmittedTaskIsPolledUntilItsTextLoads) {
    s.start();
    const auto item = choose("cn", "cn");
    s.until([&] { return item->isPolling(); });
    // Read as soon as the poll is armed, so that the time of the first request can be compared
    // exactly with this moment plus the gap.
    const std::int64_t armedAt = toolkit::Clock::nowMs();

    EXPECT_EQ(s.toasts->shown, std::vector<std::string>{"AI字幕生成中, 预估1~3分钟完成"});
    EXPECT_EQ(item->status, 1);
    EXPECT_EQ(item->fid, "drive_v1");
    const auto submitted = sentEvents("ai_subtitle_submit_result");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0]["data"]["submit_result"], "wait");
    EXPECT_EQ(submitted[0]["data"]["predict_wait_time"], 90.0);
    EXPECT_EQ(submitted[0]["data"]["translate"], "0");
    EXPECT_EQ(requestsTo(kResultPath), 0u);

    // The two steps bracket the gap of 3000 ms: nothing may go out at 2999, and exactly one
    // request goes out at 3000.
    advance(2999);
    EXPECT_EQ(requestsTo(kResultPath), 0u);
    advance(1);
    ASSERT_EQ(requestsTo(kResultPath), 1u);
    EXPECT_EQ(cloud.requestsTo(kResultPath)[0].atMs, armedAt + 3000);
    EXPECT_EQ(lastQuery(kResultPath)["bilingual"], "0");
    const auto firstProgress = item->progress;
    EXPECT_GT(firstProgress, 0);
    EXPECT_TRUE(item->isPolling());

    // A later answer with less progress does not take it back.
    cloud.script("GET", kResultPath, resultAnswer({{"status", 1}, {"tq_gap", 3000}, {"progress", 1}}));
    // The scripted answer reports progress 1 with status 1, so the item keeps its earlier value
    // and polls again after another 3000 ms.
    advance(3000);
    EXPECT_EQ(item->progress, firstProgress);

    while (item->status == 1 && requestsTo(kResultPath) < 6) advance(3000);
    // The finished status and the loaded track are separate steps, so the load is awaited by
    // itself before the slice is compared.
    s.until([&] { return !s.loadResults.empty(); });
    EXPECT_EQ(item->status, 2);
    EXPECT_FALSE(item->isPolling());
    EXPECT_EQ(s.loadResults, kAIShown);
    EXPECT_EQ(s.slice().subtitleIndex, item->subtitleInfo->index);
    ASSERT_TRUE(item->subtitleInfo->content);
    EXPECT_NE(item->subtitleInfo->content->find("[cn] drive_v1"), std::string::npos);
    const auto ended = sentEvents("ai_subtitle_autochange");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["data"]["task_success"], "1");
    // "hand" marks a subtitle the user picked in this session; one resumed from the history
    // reports "replay_auto" instead.
    EXPECT_EQ(ended[0]["data"]["show_type"], "hand");
    EXPECT_EQ(ended[0]["data"]["subtitles_status"], "monolingual");
    const Json history = storedHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["fid"], "drive_v1");
    EXPECT_EQ(history[0]["status"], 2);
    EXPECT_EQ(history[0]["taskId"], *item->taskId);
}

// Upper bounds belong to their band: 30000 gives 30 seconds while 30001 already gives one minute,
// and 7200000 is still 1~2 hours while 7200001 is over two. Zero and negative predictions fall
// back to 5~10 minutes, the same text as 600000.
TEST_F(AISubtitleFlow, TheEstimateFollowsThePredictedTime) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {-5, "5~10分钟"},          {0, "5~10分钟"},      {30000, "30秒"},        {30001, "1分钟"},
        {90000, "1~3分钟"},        {180001, "3~5分钟"},  {600000, "5~10分钟"},   {1800000, "10~30分钟"},
        {3600000, "30分钟~1小时"}, {7200000, "1~2小时"}, {7200001, "2小时以上"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(pelk::aiSubtitleEstimateText(ms), text) << ms;
}

// A translation says so, and an unknown time gets the longest usual estimate.
TEST_F(AISubtitleFlow, ATranslationsEstimateNamesIt) {
    s.start();
    cloud.script(
        "POST", kSubmitPath,
        resultAnswer({{"task_id", "t1"}, {"status", 1}, {"predict_complete_time", 0}, {"tq_gap", 0}}));
    // Differing source and target languages are what make this a translation, and so select the
    // other toast text.
    const auto item = choose("cn", "en");
    s.until([&] { return !s.toasts->shown.empty(); });
    EXPECT_EQ(s.toasts->shown, std::vector<std::string>{"AI字幕翻译生成中, 预估5~10分钟完成"});
    EXPECT_FALSE(item->isPolling()) << "no gap, no poll";
}

// One refused submission and its expected outcome. An empty toasts list means that no toast may
// appear, and an empty pay means that the main window must not be asked for anything.
struct RefusalCase {
    std::string name;
    fake_cloud::HttpAnswer answer;
    std::string memberType;
    std::vector<std::string> toasts;
    std::optional<Json> pay;  // what the main window is asked to open
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class AISubtitleRefusal : public AISubtitleFlow, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AISubtitleRefusal, TellsTheUserOrOffersThePurchase) {
    const auto& c = GetParam();
    s.start();
    // The member type must be in the store before the choice, because the same code leads to
    // different outcomes: 100000 opens the purchase for SUPER_VIP but only shows a toast for
    // Z_VIP.
    store().dispatch(pelk::UpdateUserInfoAction{.memberInfo = Json{{"member_type", c.memberType}}});
    cloud.script("POST", kSubmitPath, c.answer);
    const auto item = choose("cn", "cn");
    // Waits for the request to be made and answered. Testing only that nothing is on its way would
    // also hold before the submission starts.
    s.until([&] { return requestsTo(kSubmitPath) == 1 && !testenv::SubtitleEnv::requestOnItsWay(); });
    // Gives the code behind the answer time to run, without which the checks for absent toasts and
    // requests could pass too early.
    s.env.run(toolkit::delay(10));

    EXPECT_EQ(s.toasts->shown, c.toasts);
    EXPECT_FALSE(item->isPolling());
    const auto asked = s.env.window.shell.requests("sys.evokeMainWindow");
    if (c.pay) {
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]["data"], *c.pay);
        EXPECT_FALSE(s.slice().aiSubtitleData->lastSelect) << "the choice waits for the payment";
    } else {
        EXPECT_TRUE(asked.empty());
    }
}

// The first case carries its code in a 403 answer and still leads to the purchase, so the body
// counts even when the HTTP status is an error. The 502 answer has no JSON body and ends in the
// unknown-error toast. Case names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    AISubtitleFlow, AISubtitleRefusal,
    ::testing::Values(RefusalCase{"SVipBuysMore",
                                  fake_cloud::HttpAnswer::json(R"({"code":100000,"msg":"no right"})", 403),
                                  "SUPER_VIP",
                                  {},
                                  Json{{"name", "openPay"},
                                       {"entry", "video_ai_subtitle_svipupgrade "},
                                       {"hopeTab", "zvip"}}},
                      RefusalCase{"SVipPlusHasUsedItsMonth",
                                  fake_cloud::HttpAnswer::json(R"({"code":100000,"msg":"no right"})"),
                                  "Z_VIP",
                                  {"本月AI字幕时长已用完"},
                                  std::nullopt},
                      RefusalCase{"OthersBuy",
                                  fake_cloud::HttpAnswer::json(R"({"code":100001,"msg":"no right"})"),
                                  "NORMAL",
                                  {},
                                  Json{{"name", "openPay"}, {"entry", "video_ai_subtitle"}}},
                      RefusalCase{"NoSpeech",
                                  fake_cloud::HttpAnswer::json(R"({"code":100006,"msg":"no subtitle"})"),
                                  "SUPER_VIP",
                                  {"AI字幕生成失败"},
                                  std::nullopt},
                      RefusalCase{"NoReply",
                                  fake_cloud::HttpAnswer{.status = 502, .body = "bad gateway"},
                                  "SUPER_VIP",
                                  {"未知错误"},
                                  std::nullopt}),
    [](const auto& param) { return param.param.name; });

// The file's last AI subtitle, still generating, is taken up again when it opens.
TEST_F(AISubtitleFlow, AGeneratingTaskFromTheHistoryIsTakenUpAgain) {
    // Written before s.start(), so that the record is already there when the file opens. Its fid
    // has to match the opened file, and its status 1 marks the task as still generating.
    storeHistory(Json::array({{{"sourceLang", "cn"},
                               {"lang", "cn"},
                               {"taskId", "task-old"},
                               {"fid", "drive_v1"},
                               {"status", 1},
                               {"enableAutoUse", true}}}));
    // The two answers are used in the order they are scripted: the first poll sees the task at 50
    // percent, the second gets the finished text.
    cloud.script("GET", kResultPath, resultAnswer({{"status", 1}, {"tq_gap", 3000}, {"progress", 50}}));
    cloud.script("GET", kResultPath, resultAnswer(completeData("1\n00:00:01,000 --> 00:00:02,000\n旧\n")));
    s.start();
    s.until([&] { return requestsTo(kResultPath) == 1 && !testenv::SubtitleEnv::requestOnItsWay(); });
    s.env.run(toolkit::delay(10));

    // The stored task id is polled directly; submitting again would start a second task for the
    // same subtitle.
    EXPECT_EQ(requestsTo(kSubmitPath), 0u);
    EXPECT_EQ(lastQuery(kResultPath)["task_id"], "task-old");
    EXPECT_EQ(s.toasts->shown, std::vector<std::string>{"AI字幕生成中"});
    const auto& data = s.slice().aiSubtitleData;
    ASSERT_TRUE(data && data->lastSelect);
    EXPECT_EQ(data->lastSelect->showType, "replay_auto");
    EXPECT_EQ(data->serverDefaultLang, "") << "a file with a history ignores the service's guess";

    advance(3000);
    s.until([&] { return !s.loadResults.empty(); });
    EXPECT_EQ(s.toasts->shown, (std::vector<std::string>{"AI字幕生成中", "AI字幕已为您自动加载"}));
    EXPECT_EQ(s.loadResults, kAIShown);
    EXPECT_EQ(sentEvents("ai_subtitle_autochange")[0]["data"]["show_type"], "replay_auto");
}

// The same click has two outcomes: a generating item only shows a waiting toast and leaves the
// submit count at 1, while one with status 3 is submitted again.
TEST_F(AISubtitleFlow, ClickingAnItemWaitsForItOrSubmitsItAgain) {
    s.start();
    const auto item = choose("cn", "cn");
    s.until([&] { return item->isPolling(); });
    s.toasts->shown.clear();
    toolkit::detach(store().dispatch(pelk::clickAISubtitleItem(item)));
    s.env.run(toolkit::delay(10));
    EXPECT_EQ(s.toasts->shown, std::vector<std::string>{"AI字幕生成中, 请稍后..."});
    EXPECT_EQ(requestsTo(kSubmitPath), 1u);

    item->status = 3;
    // Ends the first poll, so that the wait for isPolling() below can only be satisfied by the new
    // submission.
    item->discard();
    toolkit::detach(store().dispatch(pelk::clickAISubtitleItem(item)));
    s.until([&] { return item->isPolling(); });
    EXPECT_EQ(requestsTo(kSubmitPath), 2u);
    EXPECT_EQ(item->status, 1);
    // Leaves no poll armed when the test ends.
    item->discard();
}

// A finished translation is fetched again in the new form once the switch rests.
TEST_F(AISubtitleFlow, TwoQuickBilingualSwitchesFetchOnceWithTheLast) {
    s.start();
    auto item = std::make_shared<AISubtitleItem>("en", "cn");
    item->taskId = "task-t";
    // Status 2 with a task id makes this a finished translation, so the switch can fetch the
    // result again without submitting anything.
    item->status = 2;
    const auto data = s.slice().aiSubtitleData;
    ASSERT_TRUE(data);
    store().dispatch(pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = data->copyWith({.transItem = item})});
    cloud.script("GET", kResultPath, resultAnswer(completeData("1\n00:00:01,000 --> 00:00:02,000\nhi\n")));

    toolkit::detach(store().dispatch(pelk::changeBilingualSubtitle(true)));
    s.env.run(toolkit::delay(500));
    toolkit::detach(store().dispatch(pelk::changeBilingualSubtitle(false)));
    // Any other debounced call of the window does not drop the switch's fetch.
    pelk::CommonUtil::debounce([] {});
    // The wait counts from the second switch: 999 ms after it nothing has gone out, and one more
    // millisecond sends the single fetch. It carries bilingual "0", the value of the last switch.
    advance(999);
    EXPECT_EQ(requestsTo(kResultPath), 0u);
    advance(1);
    s.until([&] { return !s.engineOption("rw.instance.add_subtitle").empty(); });

    ASSERT_EQ(requestsTo(kResultPath), 1u);
    EXPECT_EQ(lastQuery(kResultPath)["bilingual"], "0");
    EXPECT_EQ(lastQuery(kResultPath)["task_id"], "task-t");
    EXPECT_EQ(Json::parse(s.engineOption("rw.instance.add_subtitle")[0])["subtitle_id"], "en-cn-false");
    // Only the fetch is held back; both clicks are reported, in order.
    const auto clicks = s.env.events("fact.click", "ai_subtitle_bilingual");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["data"]["action"], "open");
    EXPECT_EQ(clicks[1]["data"]["action"], "close");
    EXPECT_FALSE(s.slice().aiSubtitleData->enableBilingual);
    auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
    EXPECT_EQ(prefs->getString("subtitle_ai_setting"), R"({"enableBilingual":false})");
}

TEST_F(AISubtitleFlow, ClosingAShownAISubtitleStopsItsReuse) {
    s.start();
    // The submission is answered as already finished, so the text is fetched without the test
    // moving the clock for a poll.
    cloud.script("POST", kSubmitPath, resultAnswer({{"task_id", "task-c"}, {"status", 2}}));
    cloud.script("GET", kResultPath, resultAnswer(completeData("1\n00:00:01,000 --> 00:00:02,000\nx\n")));
    const auto item = choose("cn", "cn");
    s.until([&] { return !s.loadResults.empty(); });
    ASSERT_EQ(s.loadResults, kAIShown);
    ASSERT_EQ(s.slice().shwoingAISubtitle(), item);

    // Awaited rather than detached, so the close has run through before its effects are checked.
    testenv::waitFor(store().dispatch(pelk::closeSubtitle()));
    s.env.run(toolkit::delay(10));
    // Index -1 means that no track is selected, and the engine receives the same value as a
    // string.
    EXPECT_EQ(s.slice().subtitleIndex, -1);
    EXPECT_EQ(s.engineOption("rw.instance.select_subtitle").back(), "-1");
    // The record stays in the history and only loses its automatic reuse.
    EXPECT_EQ(storedHistory()[0]["enableAutoUse"], false);
    EXPECT_EQ(s.env.events("fact.click", "subtitle_panel_close").size(), 1u);
}

TEST_F(AISubtitleFlow, TheHistoryKeepsTheTenMostRecentFiles) {
    auto& history = pelk::aiSubtitleUserHistory();
    testenv::waitFor(history.loadCache());
    // Eleven files are one more than the history holds, so f1 drops out and f2 to f11 remain,
    // oldest first.
    for (int i = 1; i <= 11; ++i)
        testenv::waitFor(
            history.update("f" + std::to_string(i), std::make_shared<AISubtitleItem>("cn", "cn")));
    const Json stored = storedHistory();
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored.front()["fid"], "f2");
    EXPECT_EQ(stored.back()["fid"], "f11");
    EXPECT_EQ(stored.back(), (Json{{"sourceLang", "cn"},
                                   {"lang", "cn"},
                                   {"taskId", nullptr},
                                   {"fid", "f11"},
                                   {"status", 0},
                                   {"enableAutoUse", true}}));
}

// Answers for a video no longer shown change nothing, and its items poll no more.
TEST_F(AISubtitleFlow, ASwitchToAnotherVideoLeavesTheNewSliceAlone) {
    const std::string listing = "/1/clouddrive/file/sort/extension";
    // Held answers keep both requests open while the state is reset, so that their replies arrive
    // after the slice they were meant for is gone.
    cloud.hold("GET", "/video/subtitle/check");
    cloud.hold("GET", listing);
    s.env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
    s.until([&] { return requestsTo("/video/subtitle/check") == 1 && requestsTo(listing) == 1; });
    testenv::waitFor(pelk::videoManager().resetSubtitleState());
    cloud.release("GET", "/video/subtitle/check");
    cloud.release("GET", listing);
    // The late answers must have arrived and been handled first; otherwise the checks for an
    // untouched slice would prove nothing.
    s.until([] { return !testenv::SubtitleEnv::requestOnItsWay(); });
    s.env.run(toolkit::delay(10));
    EXPECT_FALSE(s.slice().aiSubtitleData);
    EXPECT_FALSE(s.slice().extenalSubtitleList);
    EXPECT_FALSE(s.slice().subtitleEnable);

    // A poll pending, and a result on its way, when the video changes.
    store().dispatch(
        pelk::UpdateAiSubtitleDataAction{.aiSubtitleData = std::make_shared<pelk::AISubtitleData>()});
    const auto item = choose("cn", "cn");
    s.until([&] { return item->isPolling(); });
    cloud.hold("GET", kResultPath);
    // The clock is moved directly because advance() waits until no request is on its way, and the
    // held one would keep it waiting.
    testenv::clock().advance(3000);
    s.until([&] { return requestsTo(kResultPath) == 1; });
    testenv::waitFor(pelk::videoManager().resetSubtitleState());
    cloud.release("GET", kResultPath);
    s.until([] { return !testenv::SubtitleEnv::requestOnItsWay(); });
    s.env.run(toolkit::delay(10));
    EXPECT_FALSE(s.slice().aiSubtitleData);
    EXPECT_FALSE(item->isPolling());
    EXPECT_EQ(item->progress, 0) << "the late answer was not taken";
    // Ten seconds cover three more gaps of 3000 ms, so a poll still armed would raise the request
    // count.
    advance(10000);
    EXPECT_EQ(requestsTo(kResultPath), 1u);
}

}  // namespace
