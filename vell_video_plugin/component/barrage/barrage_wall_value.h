#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vell_video_plugin/component/barrage/hash_list.h"

namespace vell {

// What the wall controller publishes: where firing stands and the bullets due for the
// next layout pass. Values are never changed once published; the bucket store is
// shared by successive values until a reset replaces it.
struct BarrageWallValue {
    std::shared_ptr<HashList> bullets = std::make_shared<HashList>();
    std::int64_t showedTimeBefore = 0;
    std::int64_t size = 0;
    std::int64_t processedSize = 0;
    // Shared, so that a view can tell a list it has already placed from a new one.
    std::shared_ptr<const std::vector<Bullet>> waitingList = std::make_shared<const std::vector<Bullet>>();
    double factor = 1.0;

    BarrageWallValue withWaiting(std::vector<Bullet> waiting) const {
        auto next = *this;
        next.waitingList = std::make_shared<const std::vector<Bullet>>(std::move(waiting));
        return next;
    }
    std::string toString() const {
        return "BarrageWallValue{showedTimeBefore: " + std::to_string(showedTimeBefore) +
               ", size: " + std::to_string(size) + ", processed: " + std::to_string(processedSize) +
               ", waitings: " + std::to_string(waitingList->size()) + "}";
    }
};

}  // namespace vell
