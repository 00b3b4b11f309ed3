/*
 * Keeps recent monitor data by concrete type and forwards each item to the receivers registered
 * for that type. Registration fills per-type lists of pointers, which push looks up after
 * recording the item. The pointers are not owned, so a receiver must outlive its registration.
 */
#include "high_available/data_center.h"

#include <algorithm>

#include "high_available/stages.h"

namespace ha {
namespace {
template <class T>
void addOnce(std::map<std::type_index, std::vector<T*>>& registry, T* member,
             const std::vector<std::type_index>& types) {
    for (const auto& type : types) {
        auto& list = registry[type];
        if (std::find(list.begin(), list.end(), member) == list.end()) list.push_back(member);
    }
}

// Returns a copy, so receivers may register or unregister during push's loop; one removed midway
// is still called for the current item.
template <class T>
std::vector<T*> membersOf(const std::map<std::type_index, std::vector<T*>>& registry, std::type_index type) {
    const auto found = registry.find(type);
    return found == registry.end() ? std::vector<T*>{} : found->second;
}
}  // namespace

void PerformanceDataCenter::push(const std::shared_ptr<BaseData>& item) {
    if (!item) return;
    // Dereferencing gives the dynamic type, so a receiver registered for a base class does not get
    // derived items.
    const std::type_index type(typeid(*item));
    auto& history = m_history[type];
    // At 1000 stored items, the next one pushes out the oldest.
    history.push_back(item);
    while (history.size() > kHistoryLimit) history.pop_front();

    if (auto upload = std::dynamic_pointer_cast<BaseUploadData>(item)) {
        for (auto* uploader : membersOf(m_uploaders, type)) uploader->upload(upload);
    } else {
        for (auto* processor : membersOf(m_processors, type)) processor->process(item);
    }
}

void PerformanceDataCenter::registerProcessor(BaseProcessor* processor,
                                              const std::vector<std::type_index>& types) {
    addOnce(m_processors, processor, types);
}

void PerformanceDataCenter::registerUploader(BaseUploader* uploader,
                                             const std::vector<std::type_index>& types) {
    addOnce(m_uploaders, uploader, types);
}

void PerformanceDataCenter::unregisterUploader(BaseUploader* uploader) {
    for (auto& [type, list] : m_uploaders)
        list.erase(std::remove(list.begin(), list.end(), uploader), list.end());
}

void PerformanceDataCenter::clear(const std::vector<std::type_index>& types) {
    for (const auto& type : types) m_history.erase(type);
}

// Refers to the live deque: later pushes change it and clear destroys it. A type without history
// gets a shared empty one.
const std::deque<std::shared_ptr<BaseData>>& PerformanceDataCenter::history(std::type_index type) const {
    static const std::deque<std::shared_ptr<BaseData>> none;
    const auto found = m_history.find(type);
    return found == m_history.end() ? none : found->second;
}

}  // namespace ha
