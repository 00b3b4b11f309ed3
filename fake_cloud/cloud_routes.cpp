/*
 * Sets up the fake cloud by joining the drive API, series, AI, subtitle and media routes on one
 * server. Plain API calls go through one table and one fixture reader, which prefers a fixture
 * made for the requested file over the general one. Folder and subtitle listings are cut into
 * pages from a whole stored list, and media files are served with byte ranges so that a player can
 * seek. Fixtures are read anew for each request here, so an edited one counts at once.
 */
#include "fake_cloud/cloud_routes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "fake_cloud/ai_routes.h"
#include "fake_cloud/listing_page.h"
#include "fake_cloud/series_routes.h"
#include "fake_cloud/subtitle_routes.h"

namespace fake_cloud {

namespace {

// The stem serves twice: "<stem>.json" is the general answer and "<stem>/" the folder of per-file
// ones.
struct FixtureRoute {
    const char* method;
    const char* path;
    const char* fixture;  // file stem in the fixtures folder
};

// The cloud API as the player calls it.
constexpr FixtureRoute kFixtureRoutes[] = {
    {"POST", "/1/clouddrive/file/v2/play", "play"},
    {"GET", "/1/clouddrive/file/info", "file_info"},
    {"GET", "/1/clouddrive/share/sharepage/video_preview", "video_preview"},
    {"GET", "/1/clouddrive/file/audioplay", "audioplay"},
    {"GET", "/1/clouddrive/file/advanced_preview", "advanced_preview"},
    {"POST", "/1/clouddrive/behavior/event/report", "ok"},
    {"POST", "/1/clouddrive/file/formupload/pre", "upload_pre"},
    {"POST", "/1/clouddrive/file/upload/finish", "upload_finish"},
    {"GET", "/video/subtitle/check", "subtitle_check"},
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file id a request names: in the query, or in a JSON body.
QString fidOf(const HttpRequest& request) {
    if (auto fid = request.queryValue("fid")) return QString::fromStdString(*fid);
    // Takes the first "fid" at whatever depth of the body, so a list of file objects yields its
    // first file's id. The quote right before fid keeps "pdir_fid" from matching.
    static const QRegularExpression fidKey(R"re("fid"\s*:\s*"([^"]*)")re");
    const auto match = fidKey.match(QString::fromUtf8(request.body));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Which per-file fixture answers the request: the file id, or for a listing of the
// files beside one file that file and the direction ("<cur_fid>.before").
QString variantOf(const HttpRequest& request) {
    const auto current = request.queryValue("cur_fid");
    const auto direction = request.queryValue("direction");
    if (current && direction) return QString::fromStdString(*current + "." + *direction);
    return fidOf(request);
}

// Dots inside a name are allowed, as "<cur_fid>.before" needs them.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

HttpAnswer fixtureAnswer(const QString& dir, const char* stem, const HttpRequest& request,
                         const std::string& base) {
    QString path = dir + "/" + stem + ".json";
    const auto variant = variantOf(request);
    if (isPlainName(variant) && QFileInfo::exists(dir + "/" + stem + "/" + variant + ".json"))
        path = dir + "/" + stem + "/" + variant + ".json";
    auto text = readFile(path);
    if (text.isEmpty()) return HttpAnswer::json(R"({"status":404,"code":404,"message":"no fixture"})", 404);
    // Fixtures write "{{base}}" where this server's own URL belongs, which is known only once it
    // runs.
    text.replace("{{base}}", QByteArray::fromStdString(base));
    HttpAnswer answer;
    // A fixture of a refusal that the cloud sends with an HTTP error names that status.
    const int status = QJsonDocument::fromJson(text).object().value("http_status").toInt(200);
    // Other values leave the answer's status as it was; the text is sent whole either way,
    // "http_status" included.
    if (status >= 400 && status < 600) answer.status = status;
    answer.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    answer.body = text;
    return answer;
}

// A page of a folder's listing around the entry "cur_fid", in the folder order its
// fixture gives: "after" answers the entry itself and those after it, "before" those
// before it, nearest first.
HttpAnswer folderListing(const QString& dir, const HttpRequest& request) {
    const auto pdirFid = QString::fromStdString(request.queryValue("pdir_fid").value_or(""));
    const auto text =
        isPlainName(pdirFid) ? readFile(dir + "/current_list/" + pdirFid + ".json") : QByteArray();
    // A folder without a fixture is an error here, while subtitleListing() answers it with an
    // empty list.
    if (text.isEmpty())
        return HttpAnswer::json(R"({"status":404,"code":404,"message":"no such folder"})", 404);
    const QJsonArray entries = QJsonDocument::fromJson(text).object().value("list").toArray();
    const auto curFid = QString::fromStdString(request.queryValue("cur_fid").value_or(""));
    // Text that is no number converts to 0, which the maximum lifts to 1, so a page has room for
    // at least one entry.
    const int size = std::max(1, QString::fromStdString(request.queryValue("_size").value_or("26")).toInt());
    const QJsonObject data = listingPage(
        entries, curFid, QString::fromStdString(request.queryValue("direction").value_or("after")), size);
    const QJsonObject body{{"status", 200}, {"code", 0}, {"message", "ok"}, {"data", data}};
    return HttpAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
}

// One page ("_page" from 1, "_size" entries) of a folder's subtitle files, from the
// folder's whole list in "subtitle_list/<pdir_fid>.json". A folder without one holds
// no subtitles.
HttpAnswer subtitleListing(const QString& dir, const HttpRequest& request) {
    const auto pdirFid = QString::fromStdString(request.queryValue("pdir_fid").value_or(""));
    const auto text =
        isPlainName(pdirFid) ? readFile(dir + "/subtitle_list/" + pdirFid + ".json") : QByteArray();
    const QJsonArray entries = QJsonDocument::fromJson(text).object().value("list").toArray();
    const qsizetype size =
        std::max(1, QString::fromStdString(request.queryValue("_size").value_or("10")).toInt());
    const qsizetype page =
        std::max(1, QString::fromStdString(request.queryValue("_page").value_or("1")).toInt());
    QJsonArray list;
    // Page 2 with size 10 starts at index 10 and stops after index 19 or at the end of the
    // entries; a page past the end gives an empty list with "_total" still set.
    for (qsizetype i = (page - 1) * size; i < entries.size() && list.size() < size; ++i)
        list.append(entries[i]);
    const QJsonObject body{
        {"status", 200},
        {"code", 0},
        {"message", "ok"},
        {"timestamp", 1750000000},
        {"data", QJsonObject{{"list", list}}},
        {"metadata",
         QJsonObject{{"_size", size}, {"_page", page}, {"_count", list.size()}, {"_total", entries.size()}}}};
    return HttpAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
}

}  // namespace

// Without a range the whole file goes out; with one, the part under 206, or 416 with the file's
// size when the range can't be met. The name is checked before open() runs, so a name with a slash
// opens no file.
HttpAnswer serveMedia(const QString& mediaDir, const std::string& name, const std::string& range) {
    const auto fileName = QString::fromStdString(name);
    QFile file(mediaDir + "/" + fileName);
    if (!isPlainName(fileName) || !file.open(QIODevice::ReadOnly))
        return HttpAnswer::json(R"({"message":"no such media"})", 404);
    const qint64 size = file.size();
    HttpAnswer answer;
    answer.headers.emplace_back("Accept-Ranges", "bytes");
    answer.headers.emplace_back("Content-Type", "application/octet-stream");
    if (range.empty()) {
        answer.body = file.readAll();
        return answer;
    }
    // One range is understood, with either end optional but not both; a list of ranges doesn't
    // match and gets 416.
    static const QRegularExpression spec(R"(^bytes=(\d*)-(\d*)$)");
    const auto match = spec.match(QString::fromStdString(range));
    qint64 first = 0;
    qint64 last = size - 1;
    bool valid = match.hasMatch() && !(match.captured(1).isEmpty() && match.captured(2).isEmpty());
    if (valid && match.captured(1).isEmpty()) {
        // The suffix form counts from the end: "bytes=-300" of a 1000-byte file gives 700 to 999,
        // and a suffix longer than the file starts at 0.
        first = std::max<qint64>(0, size - match.captured(2).toLongLong());
    } else if (valid) {
        first = match.captured(1).toLongLong();
        // An end past the file is cut back: 900-2000 of 1000 bytes becomes 900-999.
        if (!match.captured(2).isEmpty()) last = std::min(last, match.captured(2).toLongLong());
    }
    // An empty file has last at -1 and meets no range, and "bytes=-0" starts at the size, so both
    // end here.
    if (!valid || first >= size || first > last) {
        answer.status = 416;
        answer.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return answer;
    }
    file.seek(first);
    answer.status = 206;
    // Both ends are included, hence the + 1: 900 to 999 is 100 bytes.
    answer.body = file.read(last - first + 1);
    answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                     std::to_string(last) + "/" + std::to_string(size));
    return answer;
}

void installCloudRoutes(FakeCloudServer& server, const QString& fixturesDir,
                        const QString& mediaDirOrDefault) {
    for (const auto& route : kFixtureRoutes) {
        // The base URL is asked for at request time, not at installation; the reference captured
        // for it needs the server to outlive its routes.
        server.route(route.method, route.path,
                     [&server, fixturesDir, stem = route.fixture](const HttpRequest& r) {
                         return fixtureAnswer(fixturesDir, stem, r, server.baseUrl());
                     });
    }
    server.route("GET", "/1/clouddrive/file/current/list",
                 [fixturesDir](const HttpRequest& r) { return folderListing(fixturesDir, r); });
    server.route("GET", "/1/clouddrive/file/sort/extension",
                 [fixturesDir](const HttpRequest& r) { return subtitleListing(fixturesDir, r); });
    installSeriesRoutes(server, fixturesDir);
    // The returned summary service is dropped here; its routes keep it alive with its default
    // settings.
    installAIRoutes(server, fixturesDir);
    // Before "/media/": subtitle files have their own folder under it.
    installSubtitleRoutes(server, fixturesDir);
    // Accepts an upload and keeps nothing of it.
    server.route("POST", "/storage/upload", [](const HttpRequest&) { return HttpAnswer::json("{}"); });
    const QString mediaDir = mediaDirOrDefault.isEmpty() ? fixturesDir + "/media" : mediaDirOrDefault;
    server.routePrefix("GET", "/media/", [mediaDir](const HttpRequest& request) {
        // With the prefix gone the rest must be a bare file name; a further slash gets 404 from
        // serveMedia().
        return serveMedia(mediaDir, request.path.substr(std::string("/media/").size()),
                          request.header("range"));
    });
}

}  // namespace fake_cloud
