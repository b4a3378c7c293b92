/*
 * Escapes a name in one forward pass: printable ASCII is copied with backslashes doubled, three
 * controls get letter escapes, and every other byte is decoded as UTF-8, so valid characters are
 * copied whole while stray bytes and C1 controls become \xHH byte by byte.
 */
#include "core/common/nameescape.h"

#include "core/common/utf8.h"

namespace mtl {

namespace {

void appendHexByte(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    // High nibble first, then the low one: byte 0x1B gives "\x1b".
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace

void appendEscapedName(std::string& out, std::string_view name)
{
    out.reserve(out.size() + name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        const auto byte = static_cast<unsigned char>(name[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (byte == '\\') out += "\\\\";
            else out += char(byte);
            ++pos;
            continue;
        }
        switch (byte) {
        case '\n': out += "\\n"; ++pos; continue;
        case '\t': out += "\\t"; ++pos; continue;
        case '\r': out += "\\r"; ++pos; continue;
        default: break;
        }
        char32_t codePoint = 0;
        // A byte below 0x80 that gets here is a C0 control or DEL, so its length is set to 0
        // without decoding, which sends it to the hex branch.
        const std::size_t length = byte < 0x80 ? 0 : decodeUtf8(name, pos, codePoint);
        // A C1 control is valid UTF-8, yet some terminals act on it like on ESC [.
        if (length == 0 || (codePoint >= 0x80 && codePoint <= 0x9F)) {
            // A C1 control such as U+0085 is the two bytes C2 85, written as "\xc2\x85".
            const std::size_t count = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < count; ++i) appendHexByte(out, static_cast<unsigned char>(name[pos + i]));
            pos += count;
            continue;
        }
        out.append(name.substr(pos, length));
        pos += length;
    }
}

std::string escapeName(std::string_view name)
{
    std::string out;
    appendEscapedName(out, name);
    return out;
}

} // namespace mtl
