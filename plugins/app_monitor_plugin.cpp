/*
 * Receives monitoring records over a method channel and appends them to a file from a background
 * thread. A call passes through handle, which checks its shape, into enqueue, and writeLoop later
 * takes the whole queue as one batch. The mutex guards the queue, the drop count and both flags,
 * while the file stream belongs to the writer thread alone. Destruction detaches the handler
 * first, then lets the writer drain and joins it.
 */
#include "plugins/app_monitor_plugin.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <fstream>

#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"

namespace plugins {
namespace {

toolkit::MethodChannel monitorChannel() {
    return toolkit::MethodChannel(AppMonitorPlugin::kChannel, toolkit::ChannelSide::platform);
}

}  // namespace

// A queue limit of 0 becomes 1, since with 0 enqueue would discard each record as soon as it was
// added.
AppMonitorPlugin::AppMonitorPlugin(QString filePath, std::size_t queueLimit)
    : m_filePath(std::move(filePath)), m_queueLimit(queueLimit ? queueLimit : 1) {
    // Opening a stream does not create folders, so the folder must exist before the writer thread
    // starts.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    m_writer = std::thread([this] { writeLoop(); });
    monitorChannel().setMethodCallHandler(
        [this](toolkit::MethodCall call) { return handle(this, std::move(call)); });
}

toolkit::Task<toolkit::Json> AppMonitorPlugin::handle(AppMonitorPlugin* self, toolkit::MethodCall call) {
    if (call.method == "init") co_return toolkit::Json();
    if (call.method != "brelReport") throw toolkit::MissingPluginException(call.method);
    if (!call.arguments.is_object() || !call.arguments.contains("logType") ||
        !call.arguments.contains("data")) {
        throw toolkit::PlatformException("bad_args", "brelReport needs logType and data");
    }
    // The record is stored whole, so fields other than the two checked ones reach the file too.
    self->enqueue(std::move(call.arguments));
    co_return toolkit::Json();
}

AppMonitorPlugin::~AppMonitorPlugin() {
    // Detached first, so no new call is handed a pointer to an object being destroyed.
    monitorChannel().setMethodCallHandler({});
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_writer.join();
}

QString AppMonitorPlugin::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/brel_records.jsonl";
}

void AppMonitorPlugin::enqueue(toolkit::Json record) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(record));
        // With a limit of 2 and A and B waiting, adding C makes three, so A is dropped and B and C
        // stay. A batch the writer has already taken no longer counts.
        if (m_queue.size() > m_queueLimit) {
            m_queue.pop_front();
            ++m_dropped;
        }
    }
    m_wake.notify_one();
}

void AppMonitorPlugin::flush() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, because the writer empties it before writing; m_writing covers
    // the batch still in its hands.
    m_drained.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

std::size_t AppMonitorPlugin::droppedLines() const {
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void AppMonitorPlugin::writeLoop() {
    std::ofstream out(m_filePath.toStdString(), std::ios::app);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Stopping alone does not end the loop: records still queued are written in one more round
        // first.
        if (m_queue.empty() && m_stop) return;
        auto batch = std::exchange(m_queue, {});
        m_writing = true;
        // File output runs unlocked, so enqueue does not wait for the disk.
        lock.unlock();
        for (const auto& record : batch)
            out << record.dump(-1, ' ', false, toolkit::Json::error_handler_t::replace) << '\n';
        out.flush();
        lock.lock();
        m_writing = false;
        m_drained.notify_all();
    }
}

}  // namespace plugins
