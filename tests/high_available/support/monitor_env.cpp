/*
 * Drives the monitor with synthetic events and reads back what its uploader wrote. The event
 * helpers push into the singleton at once, and only those that advance the fake clock let time
 * pass. RecordsFile connects uploader, plug-in and a temporary file, and remembers how many
 * records a test has already dealt with.
 */
#include "tests/high_available/support/monitor_env.h"

#include <QFile>

#include "high_available/recorders/blank_recorder.h"
#include "tests/support/test_env.h"
#include "toolkit/json/json_parse.h"

namespace monitorenv {

ha::Performance& monitor() {
    return ha::Performance::instance();
}

void pushPage(const std::string& name) {
    // The identifier is the current clock time, so pages pushed without advancing the clock share
    // it.
    auto page = std::make_shared<ha::PageInfoData>(std::to_string(toolkit::Clock::nowMs()), name);
    monitor().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::push, page));
}

void popPage() {
    monitor().pushEvent(std::make_shared<ha::RouterEvent>(ha::RouterEventType::pop));
}

void touch() {
    ha::PointerEvent down;
    down.kind = ha::PointerEvent::Kind::down;
    monitor().pushEvent(std::make_shared<ha::UserInputEvent>(down));
}

void appDisappears() {
    monitor().pushEvent(std::make_shared<ha::AppStatusEvent>(ha::AppStatusEventType::disappear));
}

ListWindow::ListWindow() {
    root.resize(1200, 678);
    list = new QScrollArea(&root);
    list->setGeometry(0, 0, 600, 600);
    auto* content = new QWidget;
    // Far taller than the 600 px view, which gives the scroll bar a range to move in.
    content->resize(580, 5000);
    // The scroll area takes ownership of the content, which is why it is created without a parent.
    list->setWidget(content);
    root.show();
}

void settlePageTimers() {
    testenv::clock().advance(ha::BlankRecorder::kCheckDelayMs);
}

void beginFrame() {
    monitor().pushEvent(std::make_shared<ha::RenderEvent>(ha::RenderEventType::beginFrame));
}

void endFrame(QWidget* root) {
    monitor().pushEvent(
        std::make_shared<ha::RenderEvent>(ha::RenderEventType::endFrame, QPointer<QObject>(root)));
}

void frame(QWidget* root, std::int64_t durationUs) {
    beginFrame();
    // Time has to pass between begin and end, as that gap is the frame's duration.
    testenv::clock().advanceUs(durationUs);
    endFrame(root);
}

RecordsFile::RecordsFile()
    : m_plugin(std::make_unique<plugins::AppMonitorPlugin>(m_dir.filePath("brel_records.jsonl"))),
      m_uploader(std::make_unique<brel::BrelUploader>(toolkit::Json::object(), "3.7.3", "3.7.3", "5.1.0",
                                                      std::nullopt, brel::BrelSettings{})) {
    testenv::clock().flush();
}

RecordsFile::~RecordsFile() = default;

std::vector<toolkit::Json> RecordsFile::all() {
    // Both flushes come before the read, or records still on their way would be missing from the
    // file.
    testenv::clock().flush();
    m_plugin->flush();
    QFile file(m_plugin->filePath());
    std::vector<toolkit::Json> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    std::size_t index = 0;
    for (const auto& line : file.readAll().split('\n')) {
        // Empty pieces, such as the one after the final newline, are skipped before the index
        // grows, so m_seen counts records and not lines. With m_seen at 2 and three records, only
        // the third is returned.
        if (line.isEmpty() || index++ < m_seen) continue;
        lines.push_back(toolkit::parseJson(line.toStdString()));
    }
    return lines;
}

void RecordsFile::clear() {
    // Adds to the count because all() already leaves out earlier records: 3 seen plus 2 new makes
    // 5.
    m_seen += all().size();
}

std::vector<toolkit::Json> RecordsFile::records(const std::string& logType) {
    std::vector<toolkit::Json> out;
    for (auto& line : all())
        if (line.value("logType", "") == logType) out.push_back(line["data"]);
    return out;
}

}  // namespace monitorenv
