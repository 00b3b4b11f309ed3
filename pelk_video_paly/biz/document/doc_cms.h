#pragma once

namespace pelk {

// The remote switch of the transcript feature.
struct DocCMS {
    // Read once.
    static bool enable();
};

}  // namespace pelk
