#pragma once

namespace pelk {

// Tells the shell's analytics that the player window opened, with the time since the
// shell launched it (launch argument "t0").
void reportOpenPlayerSuccess();

}  // namespace pelk
