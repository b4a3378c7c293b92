// Fetching a file over HTTP into a local file. The window layer implements it over Qt
// Network; tests serve it from a server of their own. A fetch keeps the window live while it
// waits and reports its progress on the window's thread, so a caller may update controls
// from the callbacks.
#pragma once

#include "core/common/errors.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mtl {

// No body larger than this is accepted, whatever the server announces.
inline constexpr std::uint64_t kHttpBodyLimit = 64ull * 1024 * 1024;
// A connection over which nothing arrives for this long has failed.
inline constexpr int kHttpStallLimitMs = 30000;
// The agent name every request carries.
inline constexpr const char* kHttpUserAgent = "Fast Download";

// A fetch that did not complete: no connection, no answer, a stall, a body over the limits,
// a local file that could not be written. The text says which, for the curious; the program
// shows its own message.
class HttpError : public Error {
public:
    using Error::Error;
};

// What a fetch reports while it runs. Either may be left empty. An exception thrown by one
// of them ends the fetch (its partial file removed) and leaves get() as it is.
struct HttpProgress {
    // The answer's headers have arrived: its Content-Length when the server sent a whole
    // number there, nothing when it sent none or something else.
    std::function<void(std::optional<std::uint64_t> contentLength)> answered;
    // After every block written: the bytes of the body received so far.
    std::function<void(std::uint64_t received)> received;
};

struct HttpResult {
    int status = 0;  // the server's status code, which the caller may ignore
    std::optional<std::uint64_t> contentLength;
    std::uint64_t received = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET `url` and write the body to `target`: streamed into a temporary file beside it and
    // renamed over it only when complete, so a broken fetch never leaves a partial file under
    // the real name (nor changes a file already there). Whatever the status code, the body is
    // the result. A body longer than its Content-Length or than kHttpBodyLimit fails, and so
    // does a connection that stalls. Throws HttpError, or what a progress callback threw.
    virtual HttpResult get(const std::string& url, const std::filesystem::path& target,
                           const HttpProgress& progress) = 0;
};

// For code that runs without a network (the command-line tool, benchmarks): every fetch fails.
class NoHttpClient final : public HttpClient {
public:
    HttpResult get(const std::string& url, const std::filesystem::path&, const HttpProgress&) override
    {
        throw HttpError("Brak połączenia z siecią: " + url);
    }
};

// The one shared instance, for services that were given no client.
inline HttpClient& noHttpClient()
{
    static NoHttpClient client;
    return client;
}

} // namespace mtl
