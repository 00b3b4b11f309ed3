/*
 * Defines the log categories that the header only declares.
 */
#include "pelk_video_paly/utils/log_category.h"

Q_LOGGING_CATEGORY(lcBridge, "pelk.bridge")
Q_LOGGING_CATEGORY(lcPlayback, "pelk.playback")
