#pragma once

namespace pelk {

// How a switch to another video in the window ended.
enum class SwitchOutcome {
    switched,    // the new source is set on the player
    failed,      // its play information brought no address, or a step threw
    superseded,  // a newer switch or load took over; it tells nothing of this one
};

}  // namespace pelk
