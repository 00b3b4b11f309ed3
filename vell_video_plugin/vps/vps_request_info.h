#pragma once

#include <string>

namespace vell {

// One parse request: which endpoint, which resolution.
struct VpsRequestInfo {
    bool isTest = false;
    std::string resolution;
    std::string key() const { return (isTest ? "test:" : "prod:") + resolution; }
};

// What a parse gives: the address to play.
struct ParsedVideoInfo {
    std::string url;
};

}  // namespace vell
