#pragma once

#include <string>

namespace pelk {

// Which shell statistic a record goes to.
enum class EventId { click, exposure, custom19999 };

// One named statistic record.
struct Stat {
    std::string arg1;
    std::string c;
    std::string d;
    EventId eventId = EventId::click;

    // For log lines only.
    std::string toString() const;
    bool operator==(const Stat&) const = default;
};

}  // namespace pelk
