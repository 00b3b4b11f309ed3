#pragma once

namespace pelk {

// The shell's start time of the window (launch argument "t0", epoch milliseconds),
// read leniently: missing, unparsable, NaN or infinite all read as 0, so that a cost
// computed from it is always a number.
double launchStartTime();

}  // namespace pelk
