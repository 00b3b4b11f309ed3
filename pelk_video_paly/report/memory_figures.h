#pragma once

#include <optional>
#include <string>

namespace pelk {

// A memory figure of `top` ("15G", "512M", "1.5G") in megabytes; none when its unit
// is neither M nor G or it has no number.
std::optional<double> toMB(const std::string& figure);

// The machine's used and unused memory of a `top` report, as written there; both
// empty when the report has no "PhysMem:" line.
struct PhysMemFigures {
    std::string used;
    std::string unused;
};
PhysMemFigures parsePhysMem(const std::string& topOutput);

// The process's own memory column of a one-process `top` report: the eighth column of
// the second-to-last line.
std::string processMemoryFigure(const std::string& topOutput);

}  // namespace pelk
