#pragma once

#include <QFont>

namespace testenv {

// For a test that measures or draws text: the app's Linux font, checked to be the one
// the system really uses (fonts-noto-cjk), so widths and pictures do not depend on
// whatever face the machine falls back to. Returns it at `pointSize`; the test hands it
// to what it measures, leaving the application's default alone for the next test.
QFont pinAppFont(int pointSize = 14);

}  // namespace testenv
