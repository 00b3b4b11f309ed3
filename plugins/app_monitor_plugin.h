#pragma once

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace plugins {

// The native monitoring SDK: answers "init" and keeps every "brelReport" record as
// one JSON line of a file. Lines are written by a thread of its own; the UI thread
// only queues them, and a full queue drops its oldest line.
class AppMonitorPlugin {
public:
    static constexpr const char* kChannel = "trov.flutter.io/appMonitor";
    static constexpr std::size_t kDefaultQueueLimit = 10000;

    // Takes the channel's platform side. By default the records go to
    // "brel_records.jsonl" in the app's data folder.
    explicit AppMonitorPlugin(QString filePath = defaultFilePath(),
                              std::size_t queueLimit = kDefaultQueueLimit);
    // Writes what is queued, then leaves the channel.
    ~AppMonitorPlugin();
    AppMonitorPlugin(const AppMonitorPlugin&) = delete;
    AppMonitorPlugin& operator=(const AppMonitorPlugin&) = delete;

    static QString defaultFilePath();
    const QString& filePath() const { return m_filePath; }

    // Blocks until every queued line is in the file: for shutdown and for readers.
    void flush();
    std::size_t droppedLines() const;

private:
    [[nodiscard]] static toolkit::Task<toolkit::Json> handle(AppMonitorPlugin* self,
                                                             toolkit::MethodCall call);
    void enqueue(toolkit::Json record);
    void writeLoop();

    QString m_filePath;
    std::size_t m_queueLimit;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<toolkit::Json> m_queue;
    bool m_writing = false;
    bool m_stop = false;
    std::size_t m_dropped = 0;
    std::thread m_writer;
};

}  // namespace plugins
