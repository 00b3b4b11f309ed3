#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_cloud/fake_cloud_server.h"
#include "toolkit/json/json.h"

namespace fake_cloud {

// The AI service's courseware, kept per video: a submit (retry, regeneration) starts a
// task that generates for `pollsToFinish` result requests, asking for `gapMs` between
// them, and then holds `pageCount` pages whose images it serves. An update replaces the
// pages when it is based on the current version and bumps the version the query
// answers. An export runs for `exportPolls` result requests and then answers its file.
// A video the check fixture lists a finished courseware task for starts with one.
// Refusals are scripted on the server (FakeCloudServer::script) with the service's codes.
class CoursewareTasks {
public:
    explicit CoursewareTasks(QString fixturesDir) : m_fixturesDir(std::move(fixturesDir)) {}

    std::int64_t gapMs = 3000;
    int pollsToFinish = 2;
    int pageCount = 3;
    std::int64_t videoDurationMs = 30000;
    std::int64_t firstPageMs = 0;  // the pages share the time from here to the end
    // A generation ends failed with this error code instead (0: it succeeds).
    std::int64_t failCode = 0;
    std::int64_t exportGapMs = 1000;
    int exportPolls = 1;  // 0: the export is finished in its first answer

    HttpAnswer submit(const HttpRequest& request);
    HttpAnswer retry(const HttpRequest& request);
    HttpAnswer initail(const HttpRequest& request);
    HttpAnswer result(const HttpRequest& request);
    HttpAnswer query(const HttpRequest& request);
    HttpAnswer update(const HttpRequest& request);
    HttpAnswer exportCourse(const HttpRequest& request);
    HttpAnswer exportResult(const HttpRequest& request);
    // A page's picture: a small JPEG.
    static HttpAnswer image(const HttpRequest& request);

    // The page list the service holds for a video (empty when none), for tests to read.
    std::vector<toolkit::Json> pagesOf(const std::string& fid);
    std::string versionOf(const std::string& fid);

private:
    struct Course {
        std::string taskId;
        int status = 0;
        int pollsLeft = 0;
        std::int64_t errorCode = 0;
        std::string courseId;
        std::string courseFid;
        int version = 0;
        std::vector<toolkit::Json> pages;
        int nextPage = 0;
    };
    struct Export {
        std::string fid;
        int pollsLeft = 0;
    };
    Course* courseOf(const std::string& fid);
    void start(Course& course);
    void finish(Course& course);
    toolkit::Json page(Course& course, std::int64_t startMs, const std::string& fileFid);
    toolkit::Json detail(const std::string& fid, const Course& course, const std::string& host) const;
    toolkit::Json exportAnswer(const std::string& taskId, const Export& task) const;

    QString m_fixturesDir;
    std::map<std::string, Course> m_courses;
    std::map<std::string, Export> m_exports;
    int m_exportCount = 0;
};

// Routes the eight courseware calls and the page pictures to `tasks`.
void installCoursewareRoutes(FakeCloudServer& server, const std::shared_ptr<CoursewareTasks>& tasks);
std::shared_ptr<CoursewareTasks> installCoursewareRoutes(FakeCloudServer& server, const QString& fixturesDir);

}  // namespace fake_cloud
