/*
 * Encodes a value tree as tagged little-endian bytes and reads it back. A value is one type byte
 * and then whatever payload that type needs; CodecWriter appends to a buffer while CodecReader
 * moves a cursor over a span, and both recurse into lists, maps and custom values. Padding is
 * counted from the start of the message, so the two must pad at the same points. The reader
 * rejects malformed input with FormatError.
 */
#include "toolkit/channels/standard_message_codec.h"

#include <QStringDecoder>
#include <bit>
#include <cstring>
#include <limits>

#include "toolkit/core/errors.h"

namespace toolkit {

void throwWrongValueKind(const char* wanted) {
    throw TypeError(std::string("channel value is not of the expected kind ") + wanted);
}

namespace {

// Numbers are copied as they lie in memory, with no byte swap on either side.
static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

// These values travel on the wire, so both ends have to agree on them. The reader tests them
// before the custom types: a custom type registered with byte 7 would be read back as a string.
enum WireType : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
    kFloat32List = 14,
};

// Far deeper than any message of ours; bounds the recursion on hostile input.
constexpr int kMaxDepth = 64;

class CodecWriter {
public:
    explicit CodecWriter(const std::vector<StandardMessageCodec::CustomType>& types) : m_types(types) {}

    Bytes take() { return std::move(m_out); }

    void write(const StandardValue& v) {
        std::visit([this](const auto& x) { put(x); }, v.value);
    }

private:
    template <class T>
    void raw(const T& x) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&x);
        m_out.insert(m_out.end(), p, p + sizeof(T));
    }
    void align(std::size_t width) {
        while (m_out.size() % width != 0) m_out.push_back(0);
    }
    // A length below 254 is its own byte; 254 and 255 announce a 16-bit or 32-bit length after
    // them. So 253 is written FD, 254 is FE FE 00 and 70000 is FF 70 11 01 00.
    void size(std::size_t n) {
        if (n < 254) {
            m_out.push_back(static_cast<std::uint8_t>(n));
        } else if (n <= 0xffff) {
            m_out.push_back(254);
            raw(static_cast<std::uint16_t>(n));
        } else {
            m_out.push_back(255);
            raw(static_cast<std::uint32_t>(n));
        }
    }
    template <class T>
    void numbers(std::uint8_t type, const std::vector<T>& values) {
        m_out.push_back(type);
        size(values.size());
        // Padding comes after the count: for a short list of doubles at the start of a message,
        // type and count take bytes 0 and 1, six zeros follow and the first number sits at 8.
        align(sizeof(T));
        for (const T& x : values) raw(x);
    }

    void put(std::monostate) { m_out.push_back(kNull); }
    void put(bool b) { m_out.push_back(b ? kTrue : kFalse); }
    void put(std::int64_t i) {
        // The width is chosen by value: 2147483647 takes five bytes with its type, 2147483648
        // nine. Neither is padded, unlike a double, and the reader relies on that.
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
            m_out.push_back(kInt32);
            raw(static_cast<std::int32_t>(i));
        } else {
            m_out.push_back(kInt64);
            raw(i);
        }
    }
    void put(double d) {
        m_out.push_back(kFloat64);
        align(8);
        raw(d);
    }
    void put(const std::string& s) {
        m_out.push_back(kString);
        size(s.size());
        m_out.insert(m_out.end(), s.begin(), s.end());
    }
    void put(const Bytes& b) {
        m_out.push_back(kUint8List);
        size(b.size());
        m_out.insert(m_out.end(), b.begin(), b.end());
    }
    void put(const Int32List& l) { numbers(kInt32List, l.values); }
    void put(const Int64List& l) { numbers(kInt64List, l.values); }
    void put(const Float32List& l) { numbers(kFloat32List, l.values); }
    void put(const Float64List& l) { numbers(kFloat64List, l.values); }
    void put(const ValueList& l) {
        m_out.push_back(kList);
        size(l.size());
        for (const auto& x : l) write(x);
    }
    void put(const ValueMap& m) {
        m_out.push_back(kMap);
        size(m.size());
        for (const auto& [k, x] : m) {
            write(k);
            write(x);
        }
    }
    // The fields go out as an ordinary list, tag included: a type with byte 128 and the single
    // field true gives 80 0C 01 01. A name that is not registered throws.
    void put(const CustomValue& c) {
        for (const auto& t : m_types) {
            if (t.name == c.type) {
                m_out.push_back(t.typeByte);
                put(c.fields);
                return;
            }
        }
        throw std::invalid_argument("the codec has no custom type " + c.type);
    }

    const std::vector<StandardMessageCodec::CustomType>& m_types;
    Bytes m_out;
};

class CodecReader {
public:
    CodecReader(std::span<const std::uint8_t> in, const std::vector<StandardMessageCodec::CustomType>& types)
        : m_in(in), m_types(types) {}

    bool atEnd() const { return m_pos == m_in.size(); }

    StandardValue read(int depth = 0) {
        // The outermost value has depth 0, so a value inside 64 containers is read and one inside
        // 65 fails.
        if (depth > kMaxDepth) fail("nested too deeply");
        const std::uint8_t type = byte();
        switch (type) {
            case kNull:
                return {};
            case kTrue:
                return true;
            case kFalse:
                return false;
            case kInt32:
                return std::int64_t{raw<std::int32_t>()};
            case kInt64:
                return raw<std::int64_t>();
            case kFloat64:
                align(8);
                return raw<double>();
            case kString:
                return text(size());
            case kUint8List: {
                const auto bytes = take(size());
                return Bytes(bytes.begin(), bytes.end());
            }
            case kInt32List:
                return Int32List{numbers<std::int32_t>()};
            case kInt64List:
                return Int64List{numbers<std::int64_t>()};
            case kFloat32List:
                return Float32List{numbers<float>()};
            case kFloat64List:
                return Float64List{numbers<double>()};
            case kList:
                return list(depth);
            case kMap: {
                const std::size_t n = count();
                ValueMap m;
                m.reserve(n);
                for (std::size_t i = 0; i < n; ++i) {
                    // The key is read in a statement of its own: as two arguments of one call, the
                    // reads could run in either order and swap key and value.
                    auto key = read(depth + 1);
                    m.emplace_back(std::move(key), read(depth + 1));
                }
                return m;
            }
            default:
                break;
        }
        for (const auto& t : m_types) {
            if (t.typeByte == type) {
                // The list tag has to be consumed before list is called, as the switch does for a
                // plain list. The same depth is passed on, so the custom wrapper costs no level.
                if (byte() != kList) fail("custom value without its field list");
                ValueList fields = list(depth);
                if (t.accepts && !t.accepts(fields)) fail("fields do not make a " + t.name);
                return CustomValue{t.name, std::move(fields)};
            }
        }
        fail("unknown type byte " + std::to_string(type));
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw FormatError("malformed message at byte " + std::to_string(m_pos) + ": " + why);
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        // Only take moves m_pos, and never past the end, so this subtraction cannot wrap, where
        // m_pos + n might.
        if (n > m_in.size() - m_pos) fail("truncated");
        auto part = m_in.subspan(m_pos, n);
        m_pos += n;
        return part;
    }
    std::uint8_t byte() { return take(1)[0]; }
    template <class T>
    T raw() {
        T x;
        std::memcpy(&x, take(sizeof(T)).data(), sizeof(T));
        return x;
    }
    void align(std::size_t width) {
        const std::size_t mod = m_pos % width;
        if (mod != 0) take(width - mod);
    }
    std::size_t size() {
        const std::uint8_t b = byte();
        if (b < 254) return b;
        if (b == 254) return raw<std::uint16_t>();
        return raw<std::uint32_t>();
    }
    // An element count: each element needs a byte at least, so a count beyond what is
    // left is malformed and must not size an allocation.
    std::size_t count() {
        const std::size_t n = size();
        if (n > m_in.size() - m_pos) fail("count beyond the message");
        return n;
    }
    StandardValue text(std::size_t n) {
        const auto bytes = take(n);
        // The decoded text serves only to find errors; the original bytes are returned.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded =
            utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        Q_UNUSED(decoded);
        if (utf8.hasError()) fail("text is not UTF-8");
        return std::string(bytes.begin(), bytes.end());
    }
    template <class T>
    std::vector<T> numbers() {
        const std::size_t n = size();
        align(sizeof(T));
        // Dividing what is left keeps n * sizeof(T) from overflowing below, and the check runs
        // before the vector is sized: with 20 bytes left, two doubles pass and three fail.
        if (n > (m_in.size() - m_pos) / sizeof(T)) fail("truncated number list");
        std::vector<T> out(n);
        // memcpy must not get a null pointer even for zero bytes, and an empty vector may have
        // one.
        if (n != 0) std::memcpy(out.data(), take(n * sizeof(T)).data(), n * sizeof(T));
        return out;
    }
    ValueList list(int depth) {
        const std::size_t n = count();
        ValueList l;
        l.reserve(n);
        for (std::size_t i = 0; i < n; ++i) l.push_back(read(depth + 1));
        return l;
    }

    std::span<const std::uint8_t> m_in;
    const std::vector<StandardMessageCodec::CustomType>& m_types;
    std::size_t m_pos = 0;
};

}  // namespace

StandardMessageCodec::StandardMessageCodec(std::vector<CustomType> customTypes)
    : m_customTypes(std::move(customTypes)) {}

Bytes StandardMessageCodec::encodeMessage(const StandardValue& message) const {
    CodecWriter writer(m_customTypes);
    writer.write(message);
    return writer.take();
}

StandardValue StandardMessageCodec::decodeMessage(std::span<const std::uint8_t> bytes) const {
    CodecReader reader(bytes, m_customTypes);
    StandardValue value = reader.read();
    // A message holds exactly one value: 00 decodes to null, 00 00 is refused, and empty input has
    // already failed in read.
    if (!reader.atEnd()) throw FormatError("malformed message: bytes after the value");
    return value;
}

}  // namespace toolkit
