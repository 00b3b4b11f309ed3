/*
 * Plays the AI service's summary jobs as a small state machine per video, with no clock: progress
 * comes from being polled. submit() sets up fresh running tasks, result() counts each running task
 * asked for down until it is finished or failed, and retry() sets tasks running again. Videos that
 * were never submitted are filled in from their check fixture when result() or retry() first needs
 * them. The state lives in m_videos, which taskList() reads without advancing it, so checks and
 * polls agree.
 */
#include "fake_cloud/ai_summary_routes.h"

#include <QFile>

#include "fake_cloud/ai_service_json.h"
#include "toolkit/json/json_parse.h"

namespace fake_cloud {
namespace {

using toolkit::Json;

constexpr int kTranscript = 101;
constexpr int kAbstract = 102;
constexpr int kMindMap = 103;
constexpr int kChapters = 104;
constexpr int kSummaryRunning = 1;
constexpr int kSummaryFinished = 2;
constexpr int kSummaryFailed = 3;

// A missing or non-integer member gives 0, which is none of the three statuses, so such a task
// neither runs nor has content.
int intAt(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // "a," gives "a" and "": after the comma, from equals the size and the loop runs once more. An
    // empty text gives no ids at all.
    while (from <= text.size() && !text.empty()) {
        const auto comma = text.find(',', from);
        out.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

Json chapters(std::int64_t durationMs) {
    const std::vector<std::pair<const char*, const char*>> heads = {
        {"开场与目标", "介绍本节课要解决的问题和学习目标。"},
        {"核心概念", "用一个例子讲清楚最重要的概念。"},
        {"总结与练习", "回顾要点并布置课后练习。"}};
    Json list = Json::array();
    // Whole division: 10000 ms over three chapters gives 3333 each, so they run 0 to 3333, 3333 to
    // 6666 and 6666 to 9999, with the last millisecond left out.
    const std::int64_t part = durationMs / static_cast<std::int64_t>(heads.size());
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const auto at = static_cast<std::int64_t>(i) * part;
        list.push_back({{"id", "c" + std::to_string(i)},
                        {"start", at},
                        {"end", at + part},
                        {"headline", heads[i].first},
                        {"summary", heads[i].second}});
    }
    return list;
}

}  // namespace

// Finds the video's tasks, loading them from the check fixture on first need; null means neither
// source has them. The pointer stays good while other videos are added, as std::map doesn't move
// its elements.
std::vector<AISummaryTasks::SummaryTask>* AISummaryTasks::tasksOf(const std::string& fid) {
    if (const auto it = m_videos.find(fid); it != m_videos.end()) return &it->second;
    if (!isPlainFixtureName(fid)) return nullptr;
    // A video the check fixture lists tasks for.
    QFile file(m_fixturesDir + "/ai_check/" + QString::fromStdString(fid) + ".json");
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const auto fixture = toolkit::tryParseJson(file.readAll().toStdString());
    if (!fixture) return nullptr;
    const Json* list = nullptr;
    if (const auto data = fixture->find("data"); data != fixture->end() && data->is_object())
        if (const auto m = data->find("manuscript"); m != data->end() && m->is_object())
            if (const auto l = m->find("task_list"); l != m->end() && l->is_array()) list = &*l;
    // Has to return before m_videos[fid]: the subscript would create an empty entry, and
    // taskList() would then hand out an empty list in place of the fixture's.
    if (!list || list->empty()) return nullptr;
    auto& tasks = m_videos[fid];
    for (const auto& t : *list) {
        SummaryTask task{
            .id = aiTextAt(t, "task_id"), .type = intAt(t, "task_type"), .status = intAt(t, "status")};
        // The fixture gives a running task no poll count; without start() its first poll would end
        // it.
        if (task.status == kSummaryRunning) start(task);
        tasks.push_back(task);
    }
    return &tasks;
}

// The knobs are copied now, so changing pollsToFinish or gapMs reaches tasks started later, not
// those under way.
void AISummaryTasks::start(SummaryTask& task) const {
    task.status = kSummaryRunning;
    task.pollsLeft = pollsToFinish;
    task.tqGap = gapMs;
}

// Wait times are reported for running tasks only: with 2 polls left and a gap of 3000 ms the
// prediction is 2 * 3000 / 1000 = 6 seconds, and 3 after one poll.
Json AISummaryTasks::plain(const SummaryTask& task) const {
    const bool running = task.status == kSummaryRunning;
    return {{"task_id", task.id},
            {"task_type", task.type},
            {"status", task.status},
            {"msg", task.status == kSummaryFailed ? "生成失败" : ""},
            {"error_code", task.status == kSummaryFailed ? 500 : 0},
            {"tq_gap", running ? task.tqGap : 0},
            {"predict_complete_time", running ? task.pollsLeft * task.tqGap / 1000 : 0}};
}

Json AISummaryTasks::withContent(const SummaryTask& task, const std::string& fid,
                                 const std::string& host) const {
    Json object = plain(task);
    if (task.status != kSummaryFinished) return object;
    switch (task.type) {
        case kTranscript:
            object["transcription_detail"] = transcriptionDetail(transcript);
            break;
        case kAbstract:
            object["paragraph_summary_detail"] = {
                {"paragraph_summary",
                 "本视频先提出问题，再用一个例子讲解核心概念，最后总结要点并布置练习。"}};
            break;
        case kChapters:
            object["auto_chapters_detail"] = {{"auto_chapters", chapters(transcript.durationMs)}};
            break;
        case kMindMap: {
            // Built from the request's Host header, so the picture is fetched from the address the
            // client already used.
            const std::string picture = "http://" + host + "/ai/mindmap/" + fid + ".svg";
            object["mind_map_detail"] = {{"preview_url", picture}, {"download_url", picture}};
            break;
        }
        default:
            break;
    }
    return object;
}

HttpAnswer AISummaryTasks::submit(const HttpRequest& request) {
    const std::string fid = aiTextAt(aiBodyOf(request), "video_fid");
    if (!isPlainFixtureName(fid)) return aiRefusal(400, "参数错误");
    // Submitting again discards the earlier tasks, finished ones too, and gives the new ones the
    // same ids, such as "abc_101".
    auto& tasks = m_videos[fid];
    tasks.clear();
    for (const int type : {kTranscript, kAbstract, kChapters, kMindMap}) {
        SummaryTask task{.id = fid + "_" + std::to_string(type), .type = type};
        start(task);
        tasks.push_back(task);
    }
    Json list = Json::array();
    for (const auto& task : tasks) list.push_back(plain(task));
    return aiReply({{"tq_gap", submitGapMs}, {"task_list", list}});
}

HttpAnswer AISummaryTasks::result(const HttpRequest& request) {
    const std::string fid = request.queryValue("video_fid").value_or("");
    Json list = Json::array();
    auto* tasks = tasksOf(fid);
    // An unknown video is no error here, just an empty list; retry() answers 404 for the same
    // case.
    if (!tasks) return aiReply({{"task_list", list}});
    const std::string host = request.header("host");
    for (const auto& id : splitIds(request.queryValue("task_ids").value_or(""))) {
        for (auto& task : *tasks) {
            if (task.id != id) continue;
            // The count drops only while the task runs. With pollsToFinish at 2, the first poll
            // takes it to 1 and the second to 0, and that second reply already has the content.
            // failingTypes is read at this moment, so it can still be changed after a submit. An
            // id listed twice counts as two polls.
            if (task.status == kSummaryRunning && --task.pollsLeft <= 0)
                task.status = failingTypes.contains(task.type) ? kSummaryFailed : kSummaryFinished;
            list.push_back(withContent(task, fid, host));
        }
    }
    return aiReply({{"task_list", list}});
}

HttpAnswer AISummaryTasks::retry(const HttpRequest& request) {
    const Json body = aiBodyOf(request);
    auto* tasks = tasksOf(aiTextAt(body, "video_fid"));
    if (!tasks) return aiRefusal(404, "任务不存在");
    for (const auto& id : splitIds(aiTextAt(body, "task_ids")))
        for (auto& task : *tasks)
            if (task.id == id) start(task);
    return aiReply(Json::object());
}

HttpAnswer AISummaryTasks::exportDoc(const HttpRequest& request) {
    const Json body = aiBodyOf(request);
    if (aiTextAt(body, "task_id").empty() || aiTextAt(body, "file_name").empty())
        return aiRefusal(400, "参数错误");
    // The task id is required but not looked up; the counter gives each export its own fid,
    // "export_1", then "export_2".
    ++m_exports;
    return aiReply(
        {{"fid", "export_" + std::to_string(m_exports)}, {"pdir_fid", "dir_" + aiTextAt(body, "video_fid")}});
}

HttpAnswer AISummaryTasks::mindMap(const HttpRequest& request) const {
    (void)request;
    HttpAnswer answer;
    answer.headers = {{"Content-Type", "image/svg+xml"}};
    answer.body =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="240">)"
        R"(<rect width="480" height="240" fill="#ffffff"/>)"
        R"(<rect x="190" y="100" width="100" height="40" rx="8" fill="#4a7dff"/>)"
        R"(<path d="M290 120 L360 50 M290 120 L360 120 M290 120 L360 190" stroke="#4a7dff" stroke-width="3"/>)"
        R"(<rect x="360" y="35" width="90" height="30" rx="6" fill="#dfe8ff"/>)"
        R"(<rect x="360" y="105" width="90" height="30" rx="6" fill="#dfe8ff"/>)"
        R"(<rect x="360" y="175" width="90" height="30" rx="6" fill="#dfe8ff"/></svg>)";
    return answer;
}

// Looks in m_videos alone and doesn't load the fixture: no value tells the caller to keep the list
// its fixture has.
std::optional<Json> AISummaryTasks::taskList(const std::string& fid) {
    const auto it = m_videos.find(fid);
    if (it == m_videos.end()) return std::nullopt;
    Json list = Json::array();
    for (const auto& task : it->second) list.push_back(plain(task));
    return list;
}

void installAISummaryRoutes(FakeCloudServer& server, const std::shared_ptr<AISummaryTasks>& tasks) {
    server.route("POST", "/ai/manuscript/submit", [tasks](const HttpRequest& r) { return tasks->submit(r); });
    server.route("GET", "/ai/manuscript/result", [tasks](const HttpRequest& r) { return tasks->result(r); });
    server.route("POST", "/ai/manuscript/retry", [tasks](const HttpRequest& r) { return tasks->retry(r); });
    server.route("POST", "/ai/manuscript/export",
                 [tasks](const HttpRequest& r) { return tasks->exportDoc(r); });
    server.routePrefix("GET", "/ai/mindmap/", [tasks](const HttpRequest& r) { return tasks->mindMap(r); });
}

}  // namespace fake_cloud
