/*
 * Converts between byte strings and QString by splitting the input into runs. Valid UTF-8 runs are
 * converted by Qt. Each byte that starts no valid sequence becomes one code unit of its own, and
 * toBytes turns exactly those units back into their bytes.
 */
#include "ui/platform/pathtext.h"

#include "core/common/textcodec.h"

namespace mtl::ui {

namespace {

// Only bytes 0x80..0xFF are ever escaped, so escaped units fall in 0xDC80..0xDCFF, the range
// toBytes looks for.
constexpr char16_t kEscapeBase = 0xDC00;

} // namespace

QString qs(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    std::size_t runStart = 0;
    std::size_t pos = 0;
    auto flush = [&] {
        if (pos > runStart) text += QString::fromUtf8(bytes.data() + runStart, qsizetype(pos - runStart));
    };
    while (pos < bytes.size()) {
        // An ASCII byte is always valid and joins the current run without a sequence check.
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        // A positive length is a whole valid sequence, kept in the run. Zero means this byte
        // starts no valid sequence.
        const std::size_t len = utf8SequenceLength(bytes, pos);
        if (len > 0) {
            pos += len;
            continue;
        }
        // The run before the bad byte is converted first, so the order of the text is kept; for
        // example "a\xFFb" gives "a", U+DCFF, "b".
        flush();
        text += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[pos])));
        // The next run starts after the escaped byte, so exactly one unit stands for it.
        runStart = ++pos;
    }
    flush();
    return text;
}

std::string toBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        // Runs between escapes hold ordinary text and are encoded back to UTF-8.
        if (end > runStart) bytes += text.mid(runStart, end - runStart).toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A lone low surrogate in 0xDC80..0xDCFF is an escaped byte; a real character outside
        // the basic plane is a high surrogate followed by a low one and is left alone.
        const bool paired = i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF && !paired) {
            flush(i);
            // The unit minus the base is the original byte, 0x80..0xFF.
            bytes += char(unit - kEscapeBase);
            runStart = i + 1;
        }
    }
    flush(text.size());
    return bytes;
}

QStringList toQStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const auto& line : lines) list.append(qs(line));
    return list;
}

std::vector<std::string> toStdStrings(const QStringList& lines)
{
    std::vector<std::string> result;
    result.reserve(std::size_t(lines.size()));
    for (const auto& line : lines) result.push_back(toBytes(line));
    return result;
}

} // namespace mtl::ui
