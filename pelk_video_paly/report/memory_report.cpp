/*
 * Samples memory by running vm_stat and then top as child processes, parsing top's text and
 * sending one success or failure record. A call first has to pass the platform, switch and
 * interval checks. The switch, the interval and the last sample time are kept in the process-wide
 * reporter, so the sources must be set before the call that first reads them. runProcess turns
 * Qt's process signals into a result that can be awaited.
 */
#include "pelk_video_paly/report/memory_report.h"

#include <QCoreApplication>
#include <QProcess>
#include <cmath>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/report/fixed_decimals.h"
#include "pelk_video_paly/report/memory_figures.h"
#include "toolkit/async/completer.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

toolkit::Json numberValue(double value) {
    // Whole values go out as JSON integers, 15360 rather than 15360.0; below 9e15 a double still
    // holds each integer exactly, so the cast loses nothing.
    if (value == std::trunc(value) && std::fabs(value) < 9e15) return static_cast<std::int64_t>(value);
    return value;
}

std::string figuresText(const std::string& used, const std::string& unused, const std::string& process) {
    return toolkit::Json::array({used, unused, process}).dump();
}

}  // namespace

MemoryReporter& MemoryReporter::instance() {
    return toolkit::Singleton<MemoryReporter>::instance();
}

// Until the remote configuration answers otherwise, sampling stays off.
MemoryReporter::MemoryReporter()
    : m_sources{[] { return std::optional<bool>(); }, [] { return std::optional<std::int64_t>(); },
                runProcess} {}

toolkit::Task<void> MemoryReporter::reportMemoryInfo() {
    if (!toolkit::isMacOS()) co_return;
    // Asked once and then kept, with a missing answer kept as false, so a later change of the
    // switch has no effect in this process.
    if (!m_enabled) m_enabled = m_sources.enabled().value_or(false);
    if (!*m_enabled) co_return;
    const auto now = toolkit::Clock::nowMs();
    if (m_lastSampleMs) {
        if (!m_intervalSeconds)
            m_intervalSeconds = m_sources.intervalSeconds().value_or(kDefaultIntervalSeconds);
        // Whole seconds are compared: 299999 ms counts as 299 and is skipped at the default of
        // 300.
        if ((now - *m_lastSampleMs) / 1000 < *m_intervalSeconds) co_return;
    }
    // Noted before the first command, so that a second call meanwhile samples nothing.
    m_lastSampleMs = now;
    // A copy, so that setSources during a wait cannot replace the function this sample is using.
    const auto run = m_sources.run;
    // Named argument lists: g++ 12 cannot keep a braced list alive across a suspension.
    const std::vector<std::string> noArguments;
    const std::vector<std::string> topArguments = {"-pid", std::to_string(QCoreApplication::applicationPid()),
                                                   "-l", "1"};
    const std::string vmStat = co_await run("vm_stat", noArguments);
    const std::string top = co_await run("top", topArguments);

    const auto figures = parsePhysMem(top);
    const std::string process = processMemoryFigure(top);
    const auto usedMB = toMB(figures.used);
    // The used figure is the base of the percentage; the unused one stands in only when used
    // cannot be read.
    const double total = usedMB ? *usedMB : toMB(figures.unused).value_or(0);
    const auto processMB = toMB(process);
    const ha::CustomValues outputs = {
        {"b1", top}, {"b2", vmStat}, {"b3", figuresText(figures.used, figures.unused, process)}};
    // A zero total must not reach the division below; the raw outputs still go with the failure.
    if (total == 0 || !processMB) {
        Monitor failure;
        failure.msg = "采集内存信息失败";
        failure.code = BrelCode::memory;
        failure.data = outputs;
        Brel::fail(failure);
        co_return;
    }
    Monitor sample;
    sample.msg = "采集内存信息成功";
    sample.code = BrelCode::memory;
    sample.cost = *processMB;
    sample.c1 = process;
    sample.c2 = numberValue(total);
    // A process at 512M against 15G used gives 512 / 15360 * 100, written "3.33".
    sample.c3 = toStringAsFixed(*processMB / total * 100, 2);
    sample.c4 = figures.unused;
    sample.data = outputs;
    sample.data->emplace("wl_avgv2", std::to_string(toolkit::Clock::nowMs() - now));
    Brel::success(sample);
}

toolkit::Task<void> reportMemoryInfo() {
    return MemoryReporter::instance().reportMemoryInfo();
}

toolkit::Task<std::string> runProcess(std::string program, std::vector<std::string> arguments) {
    auto process = std::make_shared<QProcess>();
    toolkit::Completer<std::string> done;
    auto future = done.future();
    auto shared = std::make_shared<toolkit::Completer<std::string>>(std::move(done));
    QObject::connect(process.get(), &QProcess::finished, process.get(), [process = process.get(), shared] {
        if (!shared->isCompleted()) shared->complete(process->readAllStandardOutput().toStdString());
    });
    // QProcess does not emit finished when the program fails to start, so without this handler the
    // await below would never end. After a crash finished does follow, which is why other errors
    // are ignored here.
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [shared](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart && !shared->isCompleted())
                             shared->completeError(std::runtime_error("the command did not start"));
                     });
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process->start(QString::fromStdString(program), list);
    std::string output = co_await std::move(future);
    co_return output;
}

}  // namespace pelk
