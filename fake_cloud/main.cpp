#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fake_cloud/cloud_routes.h"
#include "fake_cloud/fake_cloud_server.h"
#include "fake_cloud/fixture_media.h"
#include "fake_cloud/note_page_route.h"

// Serves on 127.0.0.1 and prints the port on the first line, so that a launcher can
// point the test environment's addresses at it. `--port=N` asks for a fixed port,
// `--fixtures=DIR` another folder of fixtures, `--media=DIR` the folder where the
// fixture clips are generated when missing and served from, `--hold=METHOD:PATH`
// (repeatable) a route whose requests are never answered, `--trickle=KIND:METHOD:PATH`
// (repeatable) a route whose every answer is a JSON head and then a body that drips a
// byte a second, stalls, never ends, or runs to 50 MB (KIND drip, stall, endless, huge),
// `--note-scenario=NAME` the scenario the stand-in note page runs when its address names
// none (a player builds that address itself).
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    QString fixtures = QStringLiteral(FAKE_CLOUD_FIXTURES);
    QString media = QDir::temp().filePath("pelk-fake-cloud-media");
    QString noteScenario;
    std::vector<std::pair<std::string, std::string>> held;
    std::vector<std::pair<std::pair<std::string, std::string>, fake_cloud::HttpAnswer::Trickle>> trickled;
    for (const auto& arg : app.arguments()) {
        if (arg.startsWith("--trickle=")) {
            const auto parts = arg.mid(10).split(':');
            const auto kind =
                parts.size() == 3 ? fake_cloud::trickleNamed(parts[0].toStdString()) : std::nullopt;
            if (!kind || !parts[2].startsWith('/')) {
                std::fprintf(stderr,
                             "fake_cloud: --trickle wants drip|stall|endless|huge:METHOD:/path, not %s\n",
                             qPrintable(arg.mid(10)));
                return 2;
            }
            trickled.push_back({{parts[1].toUpper().toStdString(), parts[2].toStdString()}, *kind});
        }
        if (arg.startsWith("--hold=")) {
            const auto route = arg.mid(7);
            const auto colon = route.indexOf(':');
            if (colon <= 0 || !route.mid(colon + 1).startsWith('/')) {
                std::fprintf(stderr, "fake_cloud: --hold wants METHOD:/path, not %s\n", qPrintable(route));
                return 2;
            }
            held.emplace_back(route.left(colon).toUpper().toStdString(), route.mid(colon + 1).toStdString());
        }
        if (arg.startsWith("--port=")) port = static_cast<quint16>(arg.mid(7).toUInt());
        if (arg.startsWith("--fixtures=")) fixtures = arg.mid(11);
        if (arg.startsWith("--media=")) media = arg.mid(8);
        if (arg.startsWith("--note-scenario=")) noteScenario = arg.mid(16);
    }
    if (const auto missing = fake_cloud::missingFixtureClips(media).size(); missing > 0) {
        // The first start is silent for a while otherwise.
        std::fprintf(stderr,
                     "fake_cloud: making %zu stand-in clips with ffmpeg in %s (up to about 10 s, once)\n",
                     missing, qPrintable(QDir::toNativeSeparators(media)));
    }
    if (!fake_cloud::ensureFixtureMedia(media)) {
        std::fprintf(stderr, "fake_cloud: cannot generate the fixture clips (is ffmpeg installed?)\n");
        return 1;
    }
    fake_cloud::FakeCloudServer server;
    fake_cloud::installCloudRoutes(server, fixtures, media);
    if (!noteScenario.isEmpty() && !fake_cloud::installNotePageRoute(server, fixtures, noteScenario)) {
        std::fprintf(stderr, "fake_cloud: --note-scenario wants a name of letters and digits, not %s\n",
                     qPrintable(noteScenario));
        return 2;
    }
    for (const auto& [method, path] : held) server.hold(method, path);
    for (const auto& [route, kind] : trickled) {
        server.route(route.first, route.second, [kind](const fake_cloud::HttpRequest&) {
            auto answer = fake_cloud::HttpAnswer::json("");
            answer.trickle = kind;
            return answer;
        });
    }
    if (!server.listen(port)) {
        std::fprintf(stderr, "fake_cloud: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%u\n", server.port());
    std::fflush(stdout);
    return app.exec();
}
