// How miotlarz-cli writes: standard output and standard error through checked helpers, so that
// a listing that could not be written (a full device, a reader that went away) ends with a
// failure status instead of a success that a script would trust. SIGPIPE is ignored, so a
// closed pipe shows up as EPIPE from the write, which is reported like any other failure.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Ignores SIGPIPE; called once before anything is written.
void prepareOutput();

// Writes to standard output; false once any write to it has failed (the failure is kept).
bool out(std::string_view text);
bool outFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard error, for messages; failures are kept the same way.
void err(std::string_view text);
void errFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// How names are written: escaped, one a line (for people), or their exact bytes each ended by
// a NUL byte (--null, for scripts).
enum class NameStyle { Escaped, Null };
bool outName(std::string_view name, NameStyle style);
// A name inside a message: always escaped.
std::string shown(std::string_view name);

// Whether a write to standard output has failed so far.
bool outputFailed();

// Flushes both streams and turns a write failure into exit status 1, saying so on standard
// error when that still works; any other status is returned as it is.
int finishOutput(int status);

} // namespace cli
