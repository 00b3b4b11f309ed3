#include "fake_cloud/note_page_route.h"

#include <QFile>

namespace fake_cloud {

void installNotePageRoute(FakeCloudServer& server, const QString& fixturesDir) {
    const QString path = fixturesDir + "/note_page/note_page.html";
    server.route("GET", kNotePagePath, [path](const HttpRequest&) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return HttpAnswer::json(R"({"code":404,"msg":"no note page"})", 404);
        HttpAnswer answer;
        answer.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        answer.headers.emplace_back("Cache-Control", "no-store");
        answer.body = file.readAll();
        return answer;
    });
}

}  // namespace fake_cloud
