/*
 * Collects launch arguments into a map of names and values. parse strips the prefixes, splits at
 * the equals sign and percent-decodes the value; get and map then read the result. Calling parse
 * again adds to the map, and a repeated name keeps its last value.
 */
#include "pelk_video_paly/args.h"

#include <QStringDecoder>

#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

std::string withoutPrefix(const std::string& text, const std::string& prefix) {
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a URI component; a plus sign is no space here.
std::string percentDecoded(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // An escape cut short by the end of the text, such as "%4", gives -1 here and is refused
        // below.
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw toolkit::FormatError("invalid percent escape in launch argument");
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so it must come before hasError. The
    // result only serves this check; the bytes are returned.
    const QString checked = utf8(QByteArray::fromStdString(bytes));
    if (utf8.hasError()) throw toolkit::FormatError("launch argument is not UTF-8 after decoding");
    return bytes;
}

}  // namespace

void Args::parse(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        // The dashes go first, so the define prefix is recognised both with and without them.
        const std::string rest = withoutPrefix(withoutPrefix(argument, "--"), kDefinePrefix);
        const auto firstEquals = rest.find('=');
        if (firstEquals == std::string::npos) {
            // An argument without an equals sign is a switch: its whole text is the name, and
            // nothing is decoded.
            m_map[rest] = "true";
            continue;
        }
        // The value ends at a second equals sign, so "a=b=c" stores "b". A sender writes an equals
        // sign inside a value as %3D.
        const auto secondEquals = rest.find('=', firstEquals + 1);
        const std::string value =
            rest.substr(firstEquals + 1, secondEquals == std::string::npos ? std::string::npos
                                                                           : secondEquals - firstEquals - 1);
        // Only the value is decoded, not the name. If decoding throws, the arguments before this
        // one stay stored.
        m_map[rest.substr(0, firstEquals)] = percentDecoded(value);
    }
}

std::optional<std::string> Args::get(const std::string& key, std::optional<std::string> defValue) const {
    auto it = m_map.find(key);
    return it == m_map.end() ? std::move(defValue) : std::optional<std::string>(it->second);
}

const std::map<std::string, std::string>& Args::map() const {
    return m_map;
}

Args& args() {
    return toolkit::Singleton<Args>::instance();
}

}  // namespace pelk
