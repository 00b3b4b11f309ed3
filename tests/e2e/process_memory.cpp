/*
 * Finds a child process and its peak memory by reading the text files under Linux /proc. Both
 * lookups go through statusValue, whose empty result stands for a process or key that is not
 * there.
 */
#include "tests/e2e/process_memory.h"

#include <QDir>
#include <QFile>

namespace e2e {

namespace {

// The value of the "Key:" line of /proc/<pid>/status, its first word.
QByteArray statusValue(qint64 pid, const QByteArray& key) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return {};
    for (const auto& line : status.readAll().split('\n')) {
        // The colon keeps a key from matching a longer one that starts alike. "VmHWM:    5120 kB"
        // yields "5120".
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1).simplified().split(' ').value(0);
    }
    return {};
}

}  // namespace

std::optional<qint64> childNamed(const QProcess& parent, const QString& name) {
    const auto parentId = QByteArray::number(parent.processId());
    for (const auto& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric) continue;
        if (statusValue(pid, "PPid") == parentId && statusValue(pid, "Name") == name.toUtf8()) return pid;
    }
    return std::nullopt;
}

std::optional<qint64> peakMemoryKiB(std::optional<qint64> pid) {
    if (!pid) return std::nullopt;
    bool ok = false;
    // An empty value fails the conversion, so a vanished process gives no result instead of 0.
    const qint64 kib = statusValue(*pid, "VmHWM").toLongLong(&ok);
    return ok ? std::optional<qint64>(kib) : std::nullopt;
}

}  // namespace e2e
