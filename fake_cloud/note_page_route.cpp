#include "fake_cloud/note_page_route.h"

#include <QFile>
#include <algorithm>

namespace fake_cloud {
namespace {

// The page's own declaration of the scenario it runs when its address names none.
constexpr const char* kDefaultScenarioTag = R"(<meta name="default-scenario" content="idle">)";

bool isScenarioName(const QString& name) {
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

bool installNotePageRoute(FakeCloudServer& server, const QString& fixturesDir,
                          const QString& defaultScenario) {
    // The name goes into the page's markup: nothing but a plain name may.
    if (!isScenarioName(defaultScenario)) return false;
    const QString path = fixturesDir + "/note_page/note_page.html";
    const QByteArray scenarioTag =
        defaultScenario.isEmpty()
            ? QByteArray()
            : QByteArray(R"(<meta name="default-scenario" content=")") + defaultScenario.toLatin1() + "\">";
    server.route("GET", kNotePagePath, [path, scenarioTag](const HttpRequest&) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return HttpAnswer::json(R"({"code":404,"msg":"no note page"})", 404);
        HttpAnswer answer;
        answer.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        answer.headers.emplace_back("Cache-Control", "no-store");
        QByteArray page = file.readAll();
        if (!scenarioTag.isEmpty()) page.replace(kDefaultScenarioTag, scenarioTag);
        answer.body = page;
        return answer;
    });
    return true;
}

}  // namespace fake_cloud
