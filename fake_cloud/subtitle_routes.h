#pragma once

#include <QString>

#include "fake_cloud/fake_cloud_server.h"

namespace fake_cloud {

// Subtitle files and AI subtitle tasks:
// - "/1/clouddrive/file/download" gives each listed subtitle file of
//   "<folder>/subtitle_files/<fid>" a "download_url" under the server's own
//   "/media/subtitle/"; an unknown fid gets code 41004.
// - "/video/subtitle/submit" starts a task: status 1 with "predict_complete_time"
//   90000 and "tq_gap" 3000, then "/video/subtitle/result" reports it generating
//   (with a growing "progress") for two polls and complete with a Base64
//   "subtitle_content" on the third. "<folder>/subtitle_task/<fid>.json" changes this
//   per video: "code" (a refusal, e.g. 100000), "status", "predict_complete_time",
//   "tq_gap", "generating_polls".
void installSubtitleRoutes(FakeCloudServer& server, const QString& fixturesDir);

}  // namespace fake_cloud
