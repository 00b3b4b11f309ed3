/*
 * Defines the log categories that the toolkit's header only declares.
 */
#include "toolkit/core/log.h"

Q_LOGGING_CATEGORY(lcAsync, "pelk.async")
Q_LOGGING_CATEGORY(lcChannels, "pelk.channels")
Q_LOGGING_CATEGORY(lcTime, "pelk.time")
Q_LOGGING_CATEGORY(lcPrefs, "pelk.prefs")
