#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The store delivers change notifications through the event loop, so the benchmarks
// run inside an application object like the window does.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
