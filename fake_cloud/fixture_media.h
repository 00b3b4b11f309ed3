#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace fake_cloud {

// A clip (audio only when it has no width) the fixtures' addresses point at ("{{base}}/media/<name>").
struct FixtureClip {
    const char* name;
    int width;
    int height;
    int seconds;
    // Two titled sound tracks, "English" (eng) and then "Japanese" (jpn), in place of
    // one untitled track; such a clip is a Matroska file.
    bool dubbed = false;
};

const std::vector<FixtureClip>& fixtureClips();

// The colour of frame `frame` (0 for the first second) of the "drive_long" preview
// sprite sheets.
QColor spriteFrameColour(int frame);

// The fixture clips not yet in the folder.
std::vector<FixtureClip> missingFixtureClips(const QString& mediaDir);

// Media are generated, never committed: makes every fixture clip that is missing in
// the folder with ffmpeg (a test pattern with a tone). Safe when several processes
// run it at once on the same folder. False when a clip could not be made.
bool ensureFixtureMedia(const QString& mediaDir);

}  // namespace fake_cloud
