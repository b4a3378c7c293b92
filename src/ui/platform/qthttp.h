// The HTTP client over Qt Network's sockets. It speaks HTTP/1.1 itself, one request a
// connection ("Connection: close"), so that it sees every byte the server sends: a body
// longer than its Content-Length is noticed instead of cut short. The system's proxy is used
// (never for the machine's own addresses), https goes through TLS with the certificate and
// host name checked, and redirects are followed only to https addresses. A fetch runs a
// local event loop, so the window stays live while it waits.
#pragma once

#include "core/platform/http.h"

#include <cstdint>

namespace mtl::ui {

class QtHttpClient final : public HttpClient {
public:
    struct Limits {
        int stallMs = kHttpStallLimitMs;  // nothing received for this long: failure
        std::uint64_t bodyBytes = kHttpBodyLimit;
        int redirects = 5;
    };

    QtHttpClient() = default;
    explicit QtHttpClient(Limits limits) : m_limits(limits) {}

    HttpResult get(const std::string& url, const std::filesystem::path& target, const HttpProgress& progress) override;

private:
    Limits m_limits;
};

} // namespace mtl::ui
