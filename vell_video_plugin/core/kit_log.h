#pragma once

#include <QLoggingCategory>

// The player kit's log categories, under the app's "pelk." prefix. Text from outside
// goes through toolkit::redact before it reaches one of them.
Q_DECLARE_LOGGING_CATEGORY(lcKitPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcKitStat)
Q_DECLARE_LOGGING_CATEGORY(lcKitView)
Q_DECLARE_LOGGING_CATEGORY(lcKitVps)
