#pragma once

#include <QString>

#include "fake_cloud/fake_cloud_server.h"

namespace fake_cloud {

// The note page's path on the web host.
inline constexpr const char* kNotePagePath = "/blm/aivideo-note-830/pc";

// Serves the stand-in note page (fixtures/note_page/note_page.html) at the note page's
// path. The page runs the scenario its address names; `defaultScenario` is the one it
// runs when the address names none (the page's own default when empty), so that a
// player building the address itself can be given a scenario. False, and no route,
// when `defaultScenario` is not a plain name of letters and digits.
bool installNotePageRoute(FakeCloudServer& server, const QString& fixturesDir,
                          const QString& defaultScenario = {});

}  // namespace fake_cloud
