#pragma once

#include <QLoggingCategory>

// The toolkit's log categories; each area of the app declares its own beside its
// code, under the same "pelk." prefix, so one rule can quiet or raise a whole area.
// Anything from outside that may hold a cookie, token or signed address goes
// through toolkit::redact before it is written.
Q_DECLARE_LOGGING_CATEGORY(lcAsync)
Q_DECLARE_LOGGING_CATEGORY(lcChannels)
Q_DECLARE_LOGGING_CATEGORY(lcTime)
Q_DECLARE_LOGGING_CATEGORY(lcPrefs)
