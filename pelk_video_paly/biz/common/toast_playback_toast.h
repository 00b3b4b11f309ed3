#pragma once

namespace pelk {

// Playback control's toasts (speed changes, subtitle loading) shown by the toast
// service: speed as the speed toast, anything else as text.
void installToastForPlayback();

}  // namespace pelk
