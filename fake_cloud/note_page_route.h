#pragma once

#include <QString>

#include "fake_cloud/fake_cloud_server.h"

namespace fake_cloud {

// The note page's path on the web host.
inline constexpr const char* kNotePagePath = "/blm/aivideo-note-830/pc";

// Serves the stand-in note page (fixtures/note_page/note_page.html) at the note page's path.
void installNotePageRoute(FakeCloudServer& server, const QString& fixturesDir);

}  // namespace fake_cloud
