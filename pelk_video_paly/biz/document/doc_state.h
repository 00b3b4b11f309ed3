#pragma once

namespace pelk {

// The transcript document's slice of the application store. Every action of the
// document feature empties it, so for now it carries nothing; the AI subtitle item it
// is to hold arrives with the AI subtitle flow.
struct DocState {
    static DocState initialState() { return {}; }

    bool operator==(const DocState&) const = default;
};

}  // namespace pelk
