#pragma once

#include <QString>

#include "fake_cloud/fake_cloud_server.h"

namespace fake_cloud {

// Puts the cloud's routes on the server, answered from a folder of JSON fixtures and
// media files. One table lists them (cloud_routes.cpp): later features add their rows.
// A fixture for one file id overrides the route's default: "<stem>/<fid>.json" beside
// "<stem>.json"; a listing beside a file is keyed by that file and the direction:
// "<stem>/<cur_fid>.<direction>.json". "{{base}}" in a fixture becomes the server's own address, so that the
// addresses it hands out point back at it. Media are served from `mediaDir` (by
// default "<folder>/media") under "/media/<name>", with Range requests.
void installCloudRoutes(FakeCloudServer& server, const QString& fixturesDir, const QString& mediaDir = {});

// A file's bytes for a Range header ("bytes=a-b", "bytes=a-", "bytes=-n"): 206 with
// the part, 200 with all of it without a Range, 416 when the range is unsatisfiable,
// 404 when the name is not a plain file name in the folder.
HttpAnswer serveMedia(const QString& mediaDir, const std::string& name, const std::string& range);

}  // namespace fake_cloud
