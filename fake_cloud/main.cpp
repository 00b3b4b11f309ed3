#include <QCoreApplication>
#include <cstdio>

#include "fake_cloud/cloud_routes.h"
#include "fake_cloud/fake_cloud_server.h"

// Serves on 127.0.0.1 and prints the port on the first line, so that a launcher can
// point the test environment's addresses at it. `--port=N` asks for a fixed port,
// `--fixtures=DIR` another folder of fixtures and media.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    QString fixtures = QStringLiteral(FAKE_CLOUD_FIXTURES);
    for (const auto& arg : app.arguments()) {
        if (arg.startsWith("--port=")) port = static_cast<quint16>(arg.mid(7).toUInt());
        if (arg.startsWith("--fixtures=")) fixtures = arg.mid(11);
    }
    fake_cloud::FakeCloudServer server;
    fake_cloud::installCloudRoutes(server, fixtures);
    if (!server.listen(port)) {
        std::fprintf(stderr, "fake_cloud: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%u\n", server.port());
    std::fflush(stdout);
    return app.exec();
}
