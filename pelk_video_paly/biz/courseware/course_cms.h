#pragma once

namespace pelk {

// Remote switches of the courseware feature.
struct CourseCMS {
    // Read once; on unless the remote configuration says otherwise.
    static bool enable();
};

}  // namespace pelk
