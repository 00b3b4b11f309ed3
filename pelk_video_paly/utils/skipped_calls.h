#pragma once

#include <set>
#include <string>

namespace pelk {

// Notes in the debug log, once per call name, that a call went nowhere because the
// package that answers it is not installed.
class SkippedCalls {
public:
    explicit SkippedCalls(std::string missing) : m_missing(std::move(missing)) {}
    void skipped(const char* call);

private:
    std::string m_missing;
    std::set<std::string> m_logged;
};

}  // namespace pelk
