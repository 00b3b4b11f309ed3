#pragma once

namespace pelk {

// What the window's current media allows, read from the video manager; before the
// launch has given it a media, neither holds.
bool currentSeriesEnable();
bool currentIsSharePreview();

}  // namespace pelk
