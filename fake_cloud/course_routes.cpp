/*
 * Plays the courseware side of the AI service by keeping one course per video in memory and moving
 * it along as requests arrive. A submit, retry or regeneration puts the course into the generating
 * state, and the result requests themselves, not a clock, count it down to finished or failed.
 * Nearly every call finds its course through `courseOf`, which can also seed one from a fixture,
 * and then refuses when the task or course id sent does not match. Updates and finished
 * generations both raise the version, which later updates must quote. Exports have their own map
 * and countdown, apart from the course's state.
 */
#include "fake_cloud/course_routes.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <algorithm>

#include "fake_cloud/ai_service_json.h"
#include "toolkit/json/json_parse.h"

namespace fake_cloud {
namespace {

using toolkit::Json;

// The states a task answer carries. A new `Course` holds 0, which is none of them, until `start`
// or the fixture sets one.
constexpr int kCourseGenerating = 1;
constexpr int kCourseFinished = 2;
constexpr int kCourseFailed = 3;

const char* const kPageSummaries[] = {"本页介绍课程目标和要解决的问题。", "本页用一个例子讲解核心概念。",
                                      "本页总结要点并布置课后练习。"};

}  // namespace

// Returns the stored course, or creates one from the fixture the first time the video is asked
// for, or null when there is neither. The pointer goes into a std::map, so it stays valid when
// other videos are added later.
CoursewareTasks::Course* CoursewareTasks::courseOf(const std::string& fid) {
    if (const auto it = m_courses.find(fid); it != m_courses.end()) return &it->second;
    // The id becomes part of a file path below, so it has to be a plain name first.
    if (!isPlainFixtureName(fid)) return nullptr;
    // A video whose check fixture lists a finished courseware.
    QFile file(m_fixturesDir + "/ai_check/" + QString::fromStdString(fid) + ".json");
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const auto fixture = toolkit::tryParseJson(file.readAll().toStdString());
    if (!fixture) return nullptr;
    const Json task = fixture->value("/data/courseware/task"_json_pointer, Json());
    if (!task.is_object()) return nullptr;
    auto& course = m_courses[fid];
    course.taskId = aiTextAt(task, "task_id");
    course.courseId = "course_" + fid;
    course.courseFid = "course_file_" + fid;
    // Any status other than finished, a missing one included, starts as a generation that still
    // needs its polls.
    course.status = task.value("status", 0) == kCourseFinished ? kCourseFinished : kCourseGenerating;
    course.pollsLeft = course.status == kCourseGenerating ? pollsToFinish : 0;
    // Goes through `finish` so that a seeded course gets pages and a version as a generated one
    // does. A non-zero `failCode` therefore makes it failed instead.
    if (course.status == kCourseFinished) finish(course);
    return &course;
}

// Pages and version are left alone: until the new generation finishes, `pagesOf` still gives the
// previous pages.
void CoursewareTasks::start(Course& course) {
    course.status = kCourseGenerating;
    course.pollsLeft = pollsToFinish;
    course.errorCode = 0;
}

// Builds one page and uses up one page number. The counter is raised before the summary is picked,
// so the first page is "p1" with summary index 1, the second index 2 and the third index 0.
Json CoursewareTasks::page(Course& course, std::int64_t startMs, const std::string& fileFid) {
    const std::string rid = "p" + std::to_string(++course.nextPage);
    // Addresses on this server, completed with its host when answered.
    const std::string picture = "/ai/courseware/image/" + course.courseId + "/" + rid + ".jpg";
    return {{"rid", rid},
            {"fid", fileFid.empty() ? "pf_" + rid : fileFid},
            {"risk_type", 0},
            {"summary", kPageSummaries[course.nextPage % 3]},
            {"start", startMs},
            {"preview_url", picture},
            {"thumbnail", picture},
            {"big_thumbnail", picture},
            {"download_url", picture}};
}

// Ends a generation. A failure returns early, which keeps the earlier pages and version as they
// were.
void CoursewareTasks::finish(Course& course) {
    if (failCode != 0) {
        course.status = kCourseFailed;
        course.errorCode = failCode;
        return;
    }
    course.status = kCourseFinished;
    // Only the list is emptied. `nextPage` runs on, so after three pages a regeneration begins at
    // "p4" and an old rid cannot match a new page.
    course.pages.clear();
    const int count = std::max(pageCount, 0);
    // With the defaults (30000 - 0) / 3 gives 10000, so the pages start at 0, 10000 and 20000. The
    // lower bound of 1 avoids dividing by zero when there are no pages.
    const std::int64_t step = (videoDurationMs - firstPageMs) / std::max(count, 1);
    for (int i = 0; i < count; ++i) course.pages.push_back(page(course, firstPageMs + i * step, ""));
    ++course.version;
}

Json CoursewareTasks::detail(const std::string& fid, const Course& course, const std::string& host) const {
    Json pages = Json::array();
    // Each page is copied before its addresses are completed. The stored ones stay relative, so a
    // later answer can use another host and never adds the prefix twice.
    for (Json p : course.pages) {
        for (const char* key : {"preview_url", "thumbnail", "big_thumbnail", "download_url"})
            p[key] = "http://" + host + aiTextAt(p, key);
        pages.push_back(std::move(p));
    }
    return {{"video_fid", fid},
            {"course_id", course.courseId},
            {"course_fid", course.courseFid},
            {"version", std::to_string(course.version)},
            {"key_frame_list", std::move(pages)}};
}

HttpAnswer CoursewareTasks::submit(const HttpRequest& request) {
    const std::string fid = aiTextAt(aiBodyOf(request), "video_fid");
    if (!isPlainFixtureName(fid)) return aiRefusal(400, "参数错误");
    // Looks in the map directly, so a video without a fixture gets a course here. An empty task id
    // marks a new entry; a repeated submit keeps its ids and only restarts the generation.
    auto& course = m_courses[fid];
    if (course.taskId.empty()) {
        course.taskId = "course_task_" + fid;
        course.courseId = "course_" + fid;
        course.courseFid = "course_file_" + fid;
    }
    start(course);
    return aiReply(
        {{"task_id", course.taskId}, {"status", kCourseGenerating}, {"tq_gap", gapMs}, {"ai_finish", false}});
}

// Restarts under the same task id, whatever state the course is in.
HttpAnswer CoursewareTasks::retry(const HttpRequest& request) {
    const Json body = aiBodyOf(request);
    auto* course = courseOf(aiTextAt(body, "video_fid"));
    if (!course || course->taskId != aiTextAt(body, "task_id"))
        return aiRefusal(100105, "课件不存在或已删除");
    start(*course);
    return aiReply({{"task_id", course->taskId}, {"status", kCourseGenerating}, {"tq_gap", gapMs}});
}

// Like `retry`, but the caller identifies the course by its course id and learns the task id from
// the answer.
HttpAnswer CoursewareTasks::initail(const HttpRequest& request) {
    const Json body = aiBodyOf(request);
    auto* course = courseOf(aiTextAt(body, "video_fid"));
    if (!course || course->courseId != aiTextAt(body, "course_id"))
        return aiRefusal(100105, "课件不存在或已删除");
    start(*course);
    return aiReply({{"task_id", course->taskId}, {"status", kCourseGenerating}, {"tq_gap", gapMs}});
}

HttpAnswer CoursewareTasks::result(const HttpRequest& request) {
    const std::string fid = request.queryValue("video_fid").value_or("");
    auto* course = courseOf(fid);
    if (!course || course->taskId != request.queryValue("task_id").value_or(""))
        return aiRefusal(100105, "课件不存在或已删除");
    // Only a generating course counts polls. With `pollsToFinish` at 2 the first request leaves 1
    // and still answers generating; the second reaches 0, finishes, and already carries the pages.
    // This must come before the answer is built, since that reads the new status.
    if (course->status == kCourseGenerating && --course->pollsLeft <= 0) finish(*course);
    Json data{{"task_id", course->taskId},
              {"status", course->status},
              {"msg", course->status == kCourseFailed ? "课件提取失败" : ""},
              {"error_code", course->errorCode},
              {"tq_gap", course->status == kCourseGenerating ? gapMs : 0}};
    if (course->status == kCourseFinished)
        data["courseware_detail"] = detail(fid, *course, request.header("host"));
    return aiReply(data);
}

// Reading the version does not count as a poll, so it never advances a generation.
HttpAnswer CoursewareTasks::query(const HttpRequest& request) {
    const std::string fid = request.queryValue("video_fid").value_or("");
    auto* course = courseOf(fid);
    if (!course || course->courseId != request.queryValue("course_id").value_or(""))
        return aiRefusal(100105, "课件不存在或已删除");
    return aiReply({{"version", std::to_string(course->version)}});
}

HttpAnswer CoursewareTasks::update(const HttpRequest& request) {
    const Json body = aiBodyOf(request);
    const std::string fid = aiTextAt(body, "video_fid");
    auto* course = courseOf(fid);
    if (!course || course->courseId != aiTextAt(body, "course_id"))
        return aiRefusal(100105, "课件不存在或已删除");
    // Guards against overwriting a newer list: after an update based on "1" the version is "2",
    // and a second update still sending "1" is refused.
    if (aiTextAt(body, "version") != std::to_string(course->version))
        return aiRefusal(100107, "课件版本已更新");
    // The new list is built apart because known pages are looked up in the old one. Pages the
    // request leaves out are dropped, and without a content array the list ends up empty.
    std::vector<Json> pages;
    const auto content = body.find("courseware_content");
    if (content != body.end() && content->is_array()) {
        for (const auto& entry : *content) {
            const std::string rid = aiTextAt(entry, "rid");
            // An entry without a rid never matches and so counts as a new page.
            const auto kept = std::find_if(course->pages.begin(), course->pages.end(), [&](const Json& p) {
                return !rid.empty() && aiTextAt(p, "rid") == rid;
            });
            if (kept != course->pages.end()) {
                // A known page is kept exactly as stored; other values sent with its rid, such as
                // a start time, are ignored.
                pages.push_back(*kept);
            } else {
                pages.push_back(page(*course, entry.value("start", std::int64_t{0}), aiTextAt(entry, "fid")));
            }
        }
    }
    // Orders the pages by start time; those with equal starts keep the order in which they were
    // sent.
    std::stable_sort(pages.begin(), pages.end(), [](const Json& a, const Json& b) {
        return a.value("start", std::int64_t{0}) < b.value("start", std::int64_t{0});
    });
    course->pages = std::move(pages);
    ++course->version;
    return aiReply(detail(fid, *course, request.header("host")));
}

// Shared by the first export answer and the later ones. The file is named only once no polls are
// left, for example "export_course_export_1".
Json CoursewareTasks::exportAnswer(const std::string& taskId, const Export& task) const {
    const bool done = task.pollsLeft <= 0;
    Json data{{"task_id", taskId},
              {"status", done ? kCourseFinished : kCourseGenerating},
              {"tq_gap", done ? 0 : exportGapMs},
              {"msg", ""},
              {"error_code", 0}};
    if (done) data["export_file"] = {{"fid", "export_" + taskId}, {"pdir_fid", "dir_" + task.fid}};
    return data;
}

HttpAnswer CoursewareTasks::exportCourse(const HttpRequest& request) {
    const Json body = aiBodyOf(request);
    const std::string fid = aiTextAt(body, "video_fid");
    auto* course = courseOf(fid);
    if (!course || course->courseId != aiTextAt(body, "course_id"))
        return aiRefusal(100105, "课件不存在或已删除");
    if (aiTextAt(body, "file_name").empty()) return aiRefusal(400, "参数错误");
    // Every request gets a new task id, even for the same video, so exports count down
    // independently.
    const std::string taskId = "course_export_" + std::to_string(++m_exportCount);
    auto& task = m_exports[taskId];
    task = {.fid = fid, .pollsLeft = exportPolls};
    return aiReply(exportAnswer(taskId, task));
}

HttpAnswer CoursewareTasks::exportResult(const HttpRequest& request) {
    const std::string taskId = request.queryValue("task_id").value_or("");
    const auto it = m_exports.find(taskId);
    if (it == m_exports.end() || it->second.fid != request.queryValue("fid").value_or(""))
        return aiRefusal(100105, "课件不存在或已删除");
    // Counted before answering: with `exportPolls` at 1 the first result request is already done.
    // Further requests go below zero, which still reads as done.
    --it->second.pollsLeft;
    return aiReply(exportAnswer(taskId, it->second));
}

// Draws the same single-colour picture for any address under the image prefix, without looking up
// the page.
HttpAnswer CoursewareTasks::image(const HttpRequest&) {
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    HttpAnswer answer;
    answer.headers = {{"Content-Type", "image/jpeg"}};
    answer.body = bytes;
    return answer;
}

// Gives a copy. The lookup may seed the course from its fixture, so even this read can add an
// entry.
std::vector<Json> CoursewareTasks::pagesOf(const std::string& fid) {
    const auto* course = courseOf(fid);
    return course ? course->pages : std::vector<Json>();
}

// Empty for an unknown video, but "0" for a course that has not finished a generation yet.
std::string CoursewareTasks::versionOf(const std::string& fid) {
    const auto* course = courseOf(fid);
    return course ? std::to_string(course->version) : std::string();
}

void installCoursewareRoutes(FakeCloudServer& server, const std::shared_ptr<CoursewareTasks>& tasks) {
    // Each route holds its own share of `tasks`, so the state lives as long as the routes do, even
    // if the caller lets go of it.
    const auto on = [&server, tasks](const char* method, const char* path,
                                     HttpAnswer (CoursewareTasks::*handler)(const HttpRequest&)) {
        server.route(method, path, [tasks, handler](const HttpRequest& r) { return ((*tasks).*handler)(r); });
    };
    on("POST", "/ai/courseware/submit", &CoursewareTasks::submit);
    on("POST", "/ai/courseware/retry", &CoursewareTasks::retry);
    // The protocol's own spelling.
    on("POST", "/ai/courseware/initail", &CoursewareTasks::initail);
    on("GET", "/ai/courseware/result", &CoursewareTasks::result);
    on("GET", "/ai/courseware/query", &CoursewareTasks::query);
    on("POST", "/ai/courseware/update", &CoursewareTasks::update);
    on("POST", "/ai/courseware/export", &CoursewareTasks::exportCourse);
    on("GET", "/ai/courseware/export/result", &CoursewareTasks::exportResult);
    // A prefix route, because the picture names are made up as pages are created.
    server.routePrefix("GET", "/ai/courseware/image/", &CoursewareTasks::image);
}

// Returns the tasks so that the caller can adjust the timings, page count or failure after the
// routes are in place.
std::shared_ptr<CoursewareTasks> installCoursewareRoutes(FakeCloudServer& server,
                                                         const QString& fixturesDir) {
    auto tasks = std::make_shared<CoursewareTasks>(fixturesDir);
    installCoursewareRoutes(server, tasks);
    return tasks;
}

}  // namespace fake_cloud
