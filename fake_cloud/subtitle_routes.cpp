/*
 * Serves subtitle files and plays out a subtitle translation job that needs several polls to
 * finish. A download call returns an address under /media/subtitle/, which subtitleFile then
 * answers from the same fixture folder. submitTask records a task in the SubtitleTaskBook and
 * hands out its id; taskResult looks the id up, advances that task's poll count and finally
 * returns generated text. The book lives in memory, so ids mean nothing after a restart.
 */
#include "fake_cloud/subtitle_routes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <memory>

namespace fake_cloud {

namespace {

// One submitted job. submitTask fills the fields by position, so their order matters; polls is
// left out there and starts at 0.
struct SubtitleTask {
    QString fid;
    QString sourceLang;
    QString targetLang;
    int generatingPolls = 2;
    qint64 tqGap = 3000;
    int polls = 0;
};

// Tasks by id, with the last number handed out; a finished task is not removed, so its result can
// be fetched again.
struct SubtitleTaskBook {
    std::map<QString, SubtitleTask> tasks;
    int next = 0;
};

// The name is joined directly to a folder path, so separators and a leading dot, which also covers
// "..", are refused.
bool isSubtitleFixtureName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.startsWith('.');
}

QByteArray readSubtitleFixture(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HttpAnswer subtitleReply(const QJsonObject& body, int status = 200) {
    return HttpAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), status);
}

QJsonObject jsonBodyOf(const HttpRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

HttpAnswer subtitleDownloadInfo(const QString& dir, const std::string& base, const HttpRequest& request) {
    // Just the first fid is answered. A missing or empty list gives an empty name, which the check
    // below turns into a 404.
    const QString fid = jsonBodyOf(request).value("fids").toArray().at(0).toString();
    const QString path = dir + "/subtitle_files/" + fid;
    if (!isSubtitleFixtureName(fid) || !QFile::exists(path))
        return subtitleReply({{"status", 404}, {"code", 41004}, {"message", "file not found"}}, 404);
    // Hashes the bytes that subtitleFile will send, so a client can compare its download with this
    // value.
    const QString md5 = QCryptographicHash::hash(readSubtitleFixture(path), QCryptographicHash::Md5).toHex();
    const QJsonObject entry{{"fid", fid},
                            {"download_url", QString::fromStdString(base) + "/media/subtitle/" + fid},
                            {"md5", md5}};
    return subtitleReply({{"status", 200}, {"code", 0}, {"message", "ok"}, {"data", QJsonArray{entry}}});
}

HttpAnswer subtitleFile(const QString& dir, const std::string& name) {
    const QString fid = QString::fromStdString(name);
    const QByteArray bytes =
        isSubtitleFixtureName(fid) ? readSubtitleFixture(dir + "/subtitle_files/" + fid) : QByteArray();
    // An unreadable file, a refused name and an empty file all arrive here as no bytes and get the
    // same 404.
    if (bytes.isEmpty()) return HttpAnswer::json(R"({"message":"no such file"})", 404);
    HttpAnswer answer;
    answer.headers.emplace_back("Content-Type", "application/octet-stream");
    answer.body = bytes;
    return answer;
}

QJsonObject subtitleTaskFixture(const QString& dir, const QString& fid) {
    if (!isSubtitleFixtureName(fid)) return {};
    return QJsonDocument::fromJson(readSubtitleFixture(dir + "/subtitle_task/" + fid + ".json")).object();
}

HttpAnswer submitTask(SubtitleTaskBook& book, const QString& dir, const HttpRequest& request) {
    const QJsonObject body = jsonBodyOf(request);
    const QString fid = body.value("fid").toString();
    const QJsonObject script = subtitleTaskFixture(dir, fid);
    // A fixture with a "code" scripts a refusal: no task is stored and no number used up. The HTTP
    // status stays 200 unless the fixture sets one.
    if (script.contains("code"))
        return subtitleReply({{"code", script.value("code")}, {"msg", "refused"}},
                             script.value("http_status").toInt(200));
    // Without a fixture the defaults apply, so an unscripted fid is accepted and is ready on the
    // third poll.
    SubtitleTask task{fid, body.value("source_lang").toString(), body.value("translate_lang").toString(),
                      script.value("generating_polls").toInt(2), script.value("tq_gap").toInteger(3000)};
    const QString taskId = "task-" + QString::number(++book.next);
    book.tasks[taskId] = task;
    const QJsonObject data{{"task_id", taskId},
                           {"status", script.value("status").toInt(1)},
                           {"predict_complete_time", script.value("predict_complete_time").toInteger(90000)},
                           {"tq_gap", task.tqGap}};
    return subtitleReply({{"code", 0}, {"msg", "ok"}, {"data", data}});
}

// The text names its languages, and a bilingual one carries both lines.
QByteArray subtitleTaskText(const SubtitleTask& task, bool bilingual) {
    QString line = "[" + task.targetLang + "] " + task.fid;
    // The second line is skipped when both languages are equal, even if a bilingual text was asked
    // for.
    if (bilingual && task.sourceLang != task.targetLang) line += "\n[" + task.sourceLang + "] " + task.fid;
    return ("1\n00:00:00,500 --> 00:00:03,000\n" + line + "\n").toUtf8();
}

HttpAnswer taskResult(SubtitleTaskBook& book, const HttpRequest& request) {
    const auto it = book.tasks.find(QString::fromStdString(request.queryValue("task_id").value_or("")));
    // Reported in the body's code, with HTTP status 200.
    if (it == book.tasks.end()) return subtitleReply({{"code", 41404}, {"msg", "no such task"}});
    SubtitleTask& task = it->second;
    const bool bilingual = request.queryValue("bilingual") == "1";
    QJsonObject data{
        {"source_lang", task.sourceLang}, {"translate_lang", task.targetLang}, {"subtitle_format", "srt"}};
    // Counted per task and moved by polling, not by time. With two generating polls the answers
    // show 33, then 66, then the finished text; with zero the first poll is already finished.
    if (task.polls < task.generatingPolls) {
        ++task.polls;
        data.insert("status", 1);
        data.insert("tq_gap", task.tqGap);
        // The extra 1 in the divisor keeps an unfinished task below 100.
        data.insert("progress", 100 * task.polls / (task.generatingPolls + 1));
    } else {
        data.insert("status", 2);
        data.insert("progress", 100);
        // Built anew on each request, so one finished task can be fetched both with and without
        // the bilingual text.
        data.insert("subtitle_content", QString::fromLatin1(subtitleTaskText(task, bilingual).toBase64()));
    }
    return subtitleReply({{"code", 0}, {"msg", "ok"}, {"data", data}});
}

}  // namespace

void installSubtitleRoutes(FakeCloudServer& server, const QString& fixturesDir) {
    // Shared by the submit and result handlers, which keep the book alive after this function
    // returns.
    auto book = std::make_shared<SubtitleTaskBook>();
    // The server is captured by reference and its base address read on each request, so the server
    // must outlive this handler.
    server.route("POST", "/1/clouddrive/file/download", [&server, fixturesDir](const HttpRequest& r) {
        return subtitleDownloadInfo(fixturesDir, server.baseUrl(), r);
    });
    server.routePrefix("GET", "/media/subtitle/", [fixturesDir](const HttpRequest& r) {
        return subtitleFile(fixturesDir, r.path.substr(std::string("/media/subtitle/").size()));
    });
    server.route("POST", "/video/subtitle/submit",
                 [book, fixturesDir](const HttpRequest& r) { return submitTask(*book, fixturesDir, r); });
    server.route("GET", "/video/subtitle/result",
                 [book](const HttpRequest& r) { return taskResult(*book, r); });
}

}  // namespace fake_cloud
