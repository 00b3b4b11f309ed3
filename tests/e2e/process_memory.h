#pragma once

#include <QProcess>
#include <QString>
#include <optional>

namespace e2e {

// The process id of a child of `parent` whose command name is `name` (Linux /proc).
std::optional<qint64> childNamed(const QProcess& parent, const QString& name);

// The most resident memory the process has had so far (VmHWM), in KiB.
std::optional<qint64> peakMemoryKiB(std::optional<qint64> pid);

}  // namespace e2e
