#pragma once

#include <string>

namespace pelk {

// Where a folder listing starts: the playing file inside its folder, listed by name.
struct CloudFileSceneInfo {
    CloudFileSceneInfo(std::string currentFid, std::string parentFid, std::string fileName)
        : fid(std::move(currentFid)), pdirFid(std::move(parentFid)), curValue(std::move(fileName)) {}

    std::string fid;
    std::string pdirFid;
    // The cursor of the first pages: the current file's name.
    std::string curValue;
};

}  // namespace pelk
