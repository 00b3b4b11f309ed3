#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace toolkit {

// Logs a broken asset the first time it is met: a picture drawn at every frame would
// otherwise fill the log with the same line.
void warnOnce(const QString& key, const QString& message);

}  // namespace toolkit
