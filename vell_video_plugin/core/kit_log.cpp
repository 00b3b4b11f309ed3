/*
 * Defines the kit's four log categories, which the header declares for other code.
 */
#include "vell_video_plugin/core/kit_log.h"

Q_LOGGING_CATEGORY(lcKitPlayer, "pelk.kit.player")
Q_LOGGING_CATEGORY(lcKitStat, "pelk.kit.stat")
Q_LOGGING_CATEGORY(lcKitView, "pelk.kit.view")
Q_LOGGING_CATEGORY(lcKitVps, "pelk.kit.vps")
