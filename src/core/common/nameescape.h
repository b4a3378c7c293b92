// Names as a terminal may show them. A file name is any bytes but '/' and NUL, so a name can
// hold a line break that would split one line of a listing into two, or an escape sequence
// that the terminal would obey. Such bytes are written as C-style escapes; valid UTF-8 text
// (Polish letters included) stays as it is, so ordinary names read unchanged.
#pragma once

#include <string>
#include <string_view>

namespace mtl {

// `name` with every byte that is not printable text escaped: "\n", "\t", "\r", "\\" for a
// backslash, and "\xHH" (two lower-case hex digits) for any other control character
// (U+0000..U+001F, U+007F, and the C1 controls U+0080..U+009F, byte by byte) and for each
// byte that does not belong to a valid UTF-8 sequence.
std::string escapeName(std::string_view name);

// Appends the escaped form of `name` to `out`.
void appendEscapedName(std::string& out, std::string_view name);

} // namespace mtl
