#pragma once

namespace pelk {

// Makes this host's web-view client the one the note view builds its page with: the
// WebKit client on macOS, the Qt WebEngine client on Linux (loaded only when the first
// page is made). Windows has none: its note view goes through the web-view facade.
void registerNoteWebViewPlatform();

}  // namespace pelk
