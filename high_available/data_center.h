#pragma once

#include <deque>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "high_available/base_data.h"

namespace ha {

class BaseProcessor;
class BaseUploader;

class PerformanceDataCenter {
public:
    static constexpr std::size_t kHistoryLimit = 1000;

    // Keeps the item in its type's history, then hands it on: upload data to the
    // uploaders of its exact type, other data to the processors of its exact type.
    void push(const std::shared_ptr<BaseData>& item);
    void registerProcessor(BaseProcessor* processor, const std::vector<std::type_index>& types);
    void registerUploader(BaseUploader* uploader, const std::vector<std::type_index>& types);
    void unregisterUploader(BaseUploader* uploader);
    void clear(const std::vector<std::type_index>& types);

    // The most recent items of one type, oldest first.
    const std::deque<std::shared_ptr<BaseData>>& history(std::type_index type) const;

private:
    std::map<std::type_index, std::deque<std::shared_ptr<BaseData>>> m_history;
    std::map<std::type_index, std::vector<BaseProcessor*>> m_processors;
    std::map<std::type_index, std::vector<BaseUploader*>> m_uploaders;
};

}  // namespace ha
