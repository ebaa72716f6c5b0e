// An address to load from: a file path, or a "file://" URL.
#pragma once
#include <string>

namespace displaykit {

struct URLRequest {
    std::string url;
    URLRequest() = default;
    explicit URLRequest(std::string address) : url(std::move(address)) {}
    // The local file the request names ("file://" removed).
    std::string filePath() const { return url.rfind("file://", 0) == 0 ? url.substr(7) : url; }
};

}  // namespace displaykit
