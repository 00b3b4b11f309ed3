#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/channels/standard_value.h"

namespace toolkit {

// The toolkit's standard binary message format, byte for byte: one type byte per
// value, little-endian numbers, sizes in 1, 3 or 5 bytes, and numbers of typed
// lists and doubles aligned to their width from the start of the message.
//
// A codec may add custom types under type bytes from 128: each is written as its
// type byte and the standard encoding of its field list. A type byte means something
// only within the codec that declares it; any other byte is rejected.
class StandardMessageCodec {
public:
    struct CustomType {
        std::uint8_t typeByte;
        std::string name;
        // Whether decoded fields are a value of the type (an enumeration index in range,
        // say); none accepts any field list.
        std::function<bool(const ValueList& fields)> accepts = {};
    };

    StandardMessageCodec() = default;
    explicit StandardMessageCodec(std::vector<CustomType> customTypes);

    Bytes encodeMessage(const StandardValue& message) const;
    // FormatError when the bytes are not exactly one well-formed value.
    StandardValue decodeMessage(std::span<const std::uint8_t> bytes) const;

    const std::vector<CustomType>& customTypes() const { return m_customTypes; }

private:
    std::vector<CustomType> m_customTypes;
};

}  // namespace toolkit
