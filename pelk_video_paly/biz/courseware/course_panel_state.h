#pragma once

namespace pelk {

// What the courseware tab shows.
enum class CoursePanelState {
    init,  // loading
    generateGuide,
    payGuide,  // quota used up
    generating,
    content,
    notNetwork,
    notSupport,
    taskError,
    paying,  // the purchase page is open
};

}  // namespace pelk
