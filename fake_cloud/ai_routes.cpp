/*
 * Answers the AI service's checks from JSON fixtures, makes up note document ids, and installs the
 * summary, courseware and note-page routes beside them. An AI check starts from the video's
 * fixture, then lays the live task list of the summary service over it, so a submit or a poll
 * shows up in the next check. That service is one shared object, held by the routes and handed to
 * the caller.
 */
#include "fake_cloud/ai_routes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "fake_cloud/course_routes.h"
#include "fake_cloud/note_page_route.h"

namespace fake_cloud {
namespace {

// An unopenable file, broken JSON and a top-level array all come out as an empty object, which
// callers take as "no fixture".
QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool isFixtureName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.startsWith('.');
}

// The video's own fixture under `stem`, else the stem's default (empty when none).
QJsonObject videoFixture(const QString& dir, const QString& stem, const HttpRequest& request) {
    const auto fid = QString::fromStdString(request.queryValue("video_fid").value_or(""));
    if (isFixtureName(fid)) {
        if (auto own = readObject(dir + "/" + stem + "/" + fid + ".json"); !own.isEmpty()) return own;
    }
    return readObject(dir + "/" + stem + ".json");
}

HttpAnswer reply(const QJsonObject& body) {
    return HttpAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
}

HttpAnswer check(const QString& dir, AISummaryTasks& summary, const HttpRequest& request) {
    QJsonObject body = videoFixture(dir, "ai_check", request);
    if (body.isEmpty()) return HttpAnswer::json(R"({"code":404,"msg":"no fixture"})", 404);
    QJsonObject data = body.value("data").toObject();
    // No value means the service holds nothing for this video yet, and the fixture's own task_list
    // stays.
    if (const auto tasks = summary.taskList(request.queryValue("video_fid").value_or(""))) {
        QJsonObject manuscript = data.value("manuscript").toObject();
        manuscript.insert("task_list",
                          QJsonDocument::fromJson(QByteArray::fromStdString(tasks->dump())).array());
        data.insert("manuscript", manuscript);
    }
    // Runs after the task list went in, since inserting "manuscript" later would bring back a part
    // the request didn't ask for.
    if (request.queryValue("fetch_ai_manuscript") != "1") data.remove("manuscript");
    if (request.queryValue("fetch_ai_course") != "1") data.remove("courseware");
    body.insert("data", data);
    return reply(body);
}

HttpAnswer docCheck(const QString& dir, const HttpRequest& request) {
    const QJsonObject body = videoFixture(dir, "ai_doc_check", request);
    return reply(body.isEmpty() ? QJsonObject{{"code", 0}, {"msg", "ok"}, {"data", QJsonObject{}}} : body);
}

// Every video gets its note document on first asking; its id names the video.
HttpAnswer docCreate(const HttpRequest& request) {
    // A body that isn't JSON, or a video_fid that isn't a string, ends up empty here and gets the
    // 400.
    const QString fid = QJsonDocument::fromJson(request.body).object().value("video_fid").toString();
    if (fid.isEmpty()) return HttpAnswer::json(R"({"code":2,"msg":"video_fid missing"})", 400);
    return reply({{"code", 0}, {"msg", "ok"}, {"data", QJsonObject{{"doc_id", "note_" + fid}}}});
}

}  // namespace

std::shared_ptr<AISummaryTasks> installAIRoutes(FakeCloudServer& server, const QString& fixturesDir) {
    auto summary = std::make_shared<AISummaryTasks>(fixturesDir);
    installAISummaryRoutes(server, summary);
    installCoursewareRoutes(server, fixturesDir);
    // Shared ownership keeps the service alive for this route even if the caller drops the
    // returned pointer.
    server.route("GET", "/ai/check",
                 [fixturesDir, summary](const HttpRequest& r) { return check(fixturesDir, *summary, r); });
    server.route("GET", "/ai/doc/check",
                 [fixturesDir](const HttpRequest& r) { return docCheck(fixturesDir, r); });
    server.route("POST", "/ai/doc/create", &docCreate);
    installNotePageRoute(server, fixturesDir);
    return summary;
}

}  // namespace fake_cloud
