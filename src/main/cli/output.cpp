/*
 * Writes to standard output and standard error record, in a per-stream variable, the errno of that
 * stream's first failed write; once it is set, every later write to that stream is skipped and
 * returns false. out and outFormat return this result, while err and errFormat drop it.
 * finishOutput flushes both streams, names a standard output failure on standard error, and turns
 * status 0 into 1 when either stream failed.
 */
#include "output.h"

#include "core/common/nameescape.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// The errno of the first failed write of each stream, 0 while none failed.
int outError = 0;
int errError = 0;

// Returns true only when this write completed and no earlier failure is kept; callers clear errno
// first so that a stale value is not recorded, and EIO is recorded when the failing write left
// errno at 0.
bool check(std::FILE* stream, int& error, bool written)
{
    if (written && !std::ferror(stream)) return error == 0;
    if (error == 0) error = errno != 0 ? errno : EIO;
    return false;
}

bool writeTo(std::FILE* stream, int& error, std::string_view text)
{
    if (error != 0) return false;  // nothing more after a failure: it would only fail again
    errno = 0;
    return check(stream, error, std::fwrite(text.data(), 1, text.size(), stream) == text.size());
}

bool formatTo(std::FILE* stream, int& error, const char* format, std::va_list args)
{
    if (error != 0) return false;
    errno = 0;
    return check(stream, error, std::vfprintf(stream, format, args) >= 0);
}

} // namespace

void prepareOutput()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool out(std::string_view text)
{
    return writeTo(stdout, outError, text);
}

bool outFormat(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const bool written = formatTo(stdout, outError, format, args);
    va_end(args);
    return written;
}

void err(std::string_view text)
{
    writeTo(stderr, errError, text);
}

void errFormat(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    formatTo(stderr, errError, format, args);
    va_end(args);
}

bool outName(std::string_view name, NameStyle style)
{
    // The Null style writes the raw bytes and then one NUL byte; the explicit length of 1 is
    // needed because a "\0" literal would otherwise give an empty view.
    if (style == NameStyle::Null) return out(name) && out(std::string_view("\0", 1));
    std::string line = mtl::escapeName(name);
    line += '\n';
    return out(line);
}

std::string shown(std::string_view name)
{
    return mtl::escapeName(name);
}

bool outputFailed()
{
    return outError != 0;
}

int finishOutput(int status)
{
    errno = 0;
    // A flush can report a failure of buffered output that the earlier writes did not show;
    // calling check with written set to false records it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) check(stdout, outError, false);
    errno = 0;
    if (std::fflush(stderr) != 0 || std::ferror(stderr)) check(stderr, errError, false);
    if (outError != 0) {
        std::fprintf(stderr, "miotlarz-cli: cannot write standard output: %s\n", std::strerror(outError));
        std::fflush(stderr);
    }
    if ((outError != 0 || errError != 0) && status == 0) return 1;
    return status;
}

} // namespace cli
