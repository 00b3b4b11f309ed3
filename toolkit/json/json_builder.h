#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/json/json.h"
#include "toolkit/json/json_parse.h"

namespace toolkit {

// Builds a value from a SAX parser's events (nlohmann's handler interface), refusing it
// at the first limit passed. Members are appended to the object's vector directly, so
// key order is kept without the scanning insert. Readers that build part of a text into
// their own types hand it the rest.
class JsonBuilder {
public:
    explicit JsonBuilder(const JsonLimits& limits);

    Json take() { return std::move(m_root); }
    const std::string& failure() const { return m_failure; }
    // Containers open now.
    std::size_t depth() const { return m_frames.size(); }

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

    bool key(Json::string_t& name);
    // A scalar made by the caller, where the parser is.
    bool value(Json scalar) { return place(std::move(scalar)); }

    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        return fail(std::string("malformed JSON text: ") + error.what());
    }

    // Records the first failure; always false, for the parser to stop.
    bool fail(std::string reason);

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

    Json* insert(Json value);
    bool place(Json value) { return insert(std::move(value)) != nullptr; }
    bool open(Json container);
    bool close() {
        m_frames.pop_back();
        return true;
    }

    const JsonLimits m_limits;
    Json m_root;
    std::vector<Frame> m_frames;
    std::string m_failure;
};

}  // namespace toolkit
