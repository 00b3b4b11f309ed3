#pragma once

#include <QLoggingCategory>

// The app's log categories, under the same "pelk." prefix as the toolkit's. Text
// from outside goes through toolkit::redact before it reaches one of them.
Q_DECLARE_LOGGING_CATEGORY(lcBridge)
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
