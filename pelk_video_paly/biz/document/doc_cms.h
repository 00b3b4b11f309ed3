#pragma once

namespace pelk {

// The remote switches of the transcript feature, each read once.
struct DocCMS {
    static bool enable();
    // Transcript export is free of charge.
    static bool exportFreeLimit();
};

}  // namespace pelk
