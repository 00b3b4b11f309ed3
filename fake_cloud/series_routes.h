#pragma once

#include <QString>

#include "fake_cloud/fake_cloud_server.h"

namespace fake_cloud {

// The series calls, answered from "<folder>/series/<series_id>.json": an object with
// "series_info", "tabs" (a tab's "fids" name the folders whose videos it lists) and
// "list", the series' videos in their order. The tab list answers the series header
// and tabs, or a tab's "sub_tabs" when the request names a tab (children of a tab off
// the selected path that says "has_sub_tabs" only so); a page request pages
// "list", kept to the videos of the requested folders ("pdir_fids"). A series without
// a fixture has no tabs and no videos.
void installSeriesRoutes(FakeCloudServer& server, const QString& fixturesDir);

}  // namespace fake_cloud
