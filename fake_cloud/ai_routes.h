#pragma once

#include <QString>
#include <memory>

#include "fake_cloud/ai_summary_routes.h"
#include "fake_cloud/fake_cloud_server.h"

namespace fake_cloud {

// The AI service's checks, answered per video from "<folder>/ai_check/<video_fid>.json"
// (else "<folder>/ai_check.json") and "<folder>/ai_doc_check/<video_fid>.json" (else a
// video without a note document). A check answers the AI summary part ("manuscript")
// and the courseware part ("courseware") of its fixture only when asked for them; the
// summary's tasks are those the summary service holds for the video, once it holds
// any. Answers the summary service, for a test to script.
std::shared_ptr<AISummaryTasks> installAIRoutes(FakeCloudServer& server, const QString& fixturesDir);

}  // namespace fake_cloud
