// A flag raised for the length of a scope and lowered however the scope is left, an exception
// included: the marks by which an operation that yields to the window refuses to be started
// again from inside itself (the search engine's walk, the archive's Busy).
#pragma once

namespace mtl {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace mtl
