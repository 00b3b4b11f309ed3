#include "toolkit/json/json_builder.h"

#include <algorithm>
#include <utility>

namespace toolkit {
namespace {

using Members = Json::object_t::Container;

// Small objects find a repeated key by scanning their members; larger ones through a
// hash index, since the ordered map's own insert scans on every key and makes an object
// of n members cost O(n²).
constexpr std::size_t kScanMembers = 16;
constexpr std::size_t kFirstMembers = 8;

template <class Index>
std::optional<std::size_t> findMember(Index& index, const Members& members, const std::string& name) {
    if (members.size() <= kScanMembers) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == name) return i;
        }
        return std::nullopt;
    }
    if (index.empty()) {
        index.reserve(members.size() * 2);
        for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
    }
    const auto it = index.find(name);
    if (it == index.end()) return std::nullopt;
    return it->second;
}

}  // namespace

JsonBuilder::JsonBuilder(const JsonLimits& limits) : m_limits(limits) {
    m_frames.reserve(std::min<std::size_t>(limits.maxDepth, 64));
}

bool JsonBuilder::key(Json::string_t& name) {
    Frame& frame = m_frames.back();
    if (++frame.count > m_limits.maxMembers) {
        return fail("JSON object has more than " + std::to_string(m_limits.maxMembers) + " members");
    }
    auto& members = static_cast<Members&>(frame.container->get_ref<Json::object_t&>());
    if (const auto existing = findMember(frame.index, members, name)) {
        frame.slot = *existing;
        return true;
    }
    frame.slot = members.size();
    if (!frame.index.empty()) frame.index.emplace(name, frame.slot);
    // Records in a list (a transcript's words, a folder's files) carry around eight
    // members: room for them at once spares the doubling reallocations per record.
    if (members.empty()) members.reserve(kFirstMembers);
    members.emplace_back(std::move(name), nullptr);
    return true;
}

// Puts a value where the parser is: the root, the end of an array or the object's
// current member (a repeated key replaces the earlier value in its place).
Json* JsonBuilder::insert(Json value) {
    if (m_frames.empty()) {
        m_root = std::move(value);
        return &m_root;
    }
    Frame& frame = m_frames.back();
    if (frame.container->is_array()) {
        if (++frame.count > m_limits.maxMembers) {
            fail("JSON array has more than " + std::to_string(m_limits.maxMembers) + " elements");
            return nullptr;
        }
        auto& elements = frame.container->get_ref<Json::array_t&>();
        elements.push_back(std::move(value));
        return &elements.back();
    }
    auto& members = static_cast<Members&>(frame.container->get_ref<Json::object_t&>());
    Json& target = members[frame.slot].second;
    target = std::move(value);
    return &target;
}

bool JsonBuilder::open(Json container) {
    if (m_frames.size() >= m_limits.maxDepth) {
        return fail("JSON text nests deeper than " + std::to_string(m_limits.maxDepth) + " levels");
    }
    Json* at = insert(std::move(container));
    if (at == nullptr) return false;
    // The parent does not change while this container is open, so the pointer stays valid.
    m_frames.push_back(Frame{at});
    return true;
}

bool JsonBuilder::fail(std::string reason) {
    if (m_failure.empty()) m_failure = std::move(reason);
    return false;
}

}  // namespace toolkit
