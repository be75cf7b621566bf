#pragma once
// One blocking HTTP download into a file, in place of URLDownloadToFile: always from the server
// itself (no proxy, no cache), with the result codes the callers' messages print.

#include "platform/net/DownloadResult.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::net {

enum class ProgressAnswer { Continue, Abort };

// Told the bytes received so far and the whole size (0 while the server has not said); Abort ends
// the download with code::aborted. Called on the downloading thread when the count grows, and
// about once a second while it does not, so that an abort is seen on a silent server too.
using DownloadProgress = std::function<ProgressAnswer(std::uint64_t received, std::uint64_t total)>;

struct DownloadOptions {
    // Until the connection stands.
    std::chrono::milliseconds connectTimeout {std::chrono::seconds(10)};
    // For the whole transfer; zero means no limit (a caller with a cancel button may choose it).
    std::chrono::milliseconds totalTimeout {std::chrono::seconds(60)};
    // A transfer that receives nothing for this long has stalled and fails; zero means no limit.
    std::chrono::seconds stallTimeout {std::chrono::seconds(30)};
};

// Downloads url into path and returns how it ended. The URL goes through requestUrl ('\' → '/',
// spaces and non-ASCII bytes escaped); redirects are followed, over http and https only; an HTTP
// status of 400 or more is a failure (404 gives code::resourceNotFound). path is resolved as the
// platform resolves Windows paths. The data goes to path + ".part", which is renamed onto path
// (replacing it) only on success; on failure or abort path keeps what it held and no ".part" is
// left. Safe to call from several threads at once.
DownloadResult downloadToFile(const std::string& url, const std::string& path,
                              const DownloadProgress& progress = {}, const DownloadOptions& options = {});

} // namespace platform::net
