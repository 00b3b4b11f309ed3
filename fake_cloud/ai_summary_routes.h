#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_cloud/ai_transcript.h"
#include "fake_cloud/fake_cloud_server.h"
#include "toolkit/json/json.h"

namespace fake_cloud {

// The AI service's summary tasks, kept per video: a submit starts the four tasks
// (transcript, abstract, chapters, mind map) running; each result request is a poll
// that brings a running task nearer its end, and after `pollsToFinish` polls it is
// finished with its content. A video the check fixture lists tasks for starts with
// those. Tests change the knobs to script the service.
class AISummaryTasks {
public:
    explicit AISummaryTasks(QString fixturesDir) : m_fixturesDir(std::move(fixturesDir)) {}

    // The wait the service asks for while a task runs, and in a submit reply.
    std::int64_t gapMs = 3000;
    std::int64_t submitGapMs = 1000;
    int pollsToFinish = 2;
    // Tasks of these types ("task_type" codes) fail instead of finishing.
    std::set<int> failingTypes;
    TranscriptShape transcript;

    HttpAnswer submit(const HttpRequest& request);
    HttpAnswer result(const HttpRequest& request);
    HttpAnswer retry(const HttpRequest& request);
    HttpAnswer exportDoc(const HttpRequest& request);
    // The mind map's picture of a video.
    HttpAnswer mindMap(const HttpRequest& request) const;

    // The plain tasks of a video the service knows, for the check's manuscript.
    std::optional<toolkit::Json> taskList(const std::string& fid);

private:
    struct SummaryTask {
        std::string id;
        int type = 0;
        int status = 1;
        int pollsLeft = 0;
        std::int64_t tqGap = 0;
    };
    std::vector<SummaryTask>* tasksOf(const std::string& fid);
    void start(SummaryTask& task) const;
    toolkit::Json plain(const SummaryTask& task) const;
    toolkit::Json withContent(const SummaryTask& task, const std::string& fid, const std::string& host) const;

    QString m_fixturesDir;
    std::map<std::string, std::vector<SummaryTask>> m_videos;
    int m_exports = 0;
};

// Routes the summary's submit, result, retry and export calls and the mind-map
// pictures to `tasks`.
void installAISummaryRoutes(FakeCloudServer& server, const std::shared_ptr<AISummaryTasks>& tasks);

}  // namespace fake_cloud
