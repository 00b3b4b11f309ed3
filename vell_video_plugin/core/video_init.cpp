/*
 * Gives access to the one shared VideoInit through the toolkit's Singleton.
 */
#include "vell_video_plugin/core/video_init.h"

#include "toolkit/core/singletons.h"

namespace vell {

VideoInit& VideoInit::instance() {
    return toolkit::Singleton<VideoInit>::instance();
}

}  // namespace vell
