#include "toolkit/json/json_parse.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/core/errors.h"

namespace toolkit {
namespace {

using Members = Json::object_t::Container;

// Small objects find a repeated key by scanning their members; larger ones through a
// hash index, since the ordered map's own insert scans on every key and makes an object
// of n members cost O(n²).
constexpr std::size_t kScanMembers = 16;
constexpr std::size_t kFirstMembers = 8;

// Builds the value from the parser's events, refusing it at the first limit passed.
// Members are appended to the object's vector directly, so key order is kept without
// the scanning insert.
class LimitedBuilder {
public:
    explicit LimitedBuilder(const JsonLimits& limits) : m_limits(limits) {
        m_frames.reserve(std::min<std::size_t>(limits.maxDepth, 64));
    }

    Json take() { return std::move(m_root); }
    const std::string& failure() const { return m_failure; }

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return place(Json(value)); }
    bool string(Json::string_t& value) { return place(Json(std::move(value))); }
    // Only the binary formats produce these, never a text.
    bool binary(Json::binary_t&) { return fail("binary value in a JSON text"); }

    bool start_object(std::size_t) { return open(Json(Json::value_t::object)); }
    bool start_array(std::size_t) { return open(Json(Json::value_t::array)); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& name) {
        Frame& frame = m_frames.back();
        if (++frame.count > m_limits.maxMembers) {
            return fail("JSON object has more than " + std::to_string(m_limits.maxMembers) + " members");
        }
        auto& members = static_cast<Members&>(frame.container->get_ref<Json::object_t&>());
        if (const auto existing = findMember(frame, members, name)) {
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

    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        return fail(std::string("malformed JSON text: ") + error.what());
    }

private:
    struct Frame {
        Json* container = nullptr;
        // Members (keys, repeated ones included) or elements read so far.
        std::size_t count = 0;
        // The member the next value of an object goes to.
        std::size_t slot = 0;
        // Key to member, once the object has outgrown scanning.
        std::unordered_map<std::string, std::size_t> index;
    };

    static std::optional<std::size_t> findMember(Frame& frame, const Members& members,
                                                 const std::string& name) {
        if (members.size() <= kScanMembers) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == name) return i;
            }
            return std::nullopt;
        }
        if (frame.index.empty()) {
            frame.index.reserve(members.size() * 2);
            for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
        }
        const auto it = frame.index.find(name);
        if (it == frame.index.end()) return std::nullopt;
        return it->second;
    }

    // Puts a value where the parser is: the root, the end of an array or the object's
    // current member (a repeated key replaces the earlier value in its place).
    Json* insert(Json value) {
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

    bool place(Json value) { return insert(std::move(value)) != nullptr; }

    bool open(Json container) {
        if (m_frames.size() >= m_limits.maxDepth) {
            return fail("JSON text nests deeper than " + std::to_string(m_limits.maxDepth) + " levels");
        }
        Json* at = insert(std::move(container));
        if (at == nullptr) return false;
        // The parent does not change while this container is open, so the pointer stays valid.
        m_frames.push_back(Frame{at});
        return true;
    }

    bool close() {
        m_frames.pop_back();
        return true;
    }

    bool fail(std::string reason) {
        if (m_failure.empty()) m_failure = std::move(reason);
        return false;
    }

    const JsonLimits& m_limits;
    Json m_root;
    std::vector<Frame> m_frames;
    std::string m_failure;
};

}  // namespace

Json parseJson(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxTextBytes) {
        throw FormatError("JSON text of " + std::to_string(text.size()) + " bytes is longer than " +
                          std::to_string(limits.maxTextBytes) + " bytes");
    }
    LimitedBuilder builder(limits);
    const char* begin = text.data();
    if (!Json::sax_parse(begin, begin + text.size(), &builder)) {
        throw FormatError(builder.failure().empty() ? "malformed JSON text" : builder.failure());
    }
    return builder.take();
}

std::optional<Json> tryParseJson(std::string_view text, JsonLimits limits) {
    try {
        return parseJson(text, limits);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

bool nestsDeeperThan(const Json& value, std::size_t depth) {
    if (!value.is_structured()) return false;
    if (depth == 0) return true;
    for (const auto& item : value) {
        if (nestsDeeperThan(item, depth - 1)) return true;
    }
    return false;
}

}  // namespace toolkit
