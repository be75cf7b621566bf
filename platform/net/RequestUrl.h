#pragma once
// The address a download actually requests: callers build URLs the Windows way, with '\' in the
// path and raw spaces or non-ASCII letters in file names, which HTTP does not carry as they are.

#include <string>

namespace platform::net {

// Turns '\' into '/' in the path and percent-encodes spaces, control bytes and bytes of 0x80 and
// up (upper-case hexadecimal) in the path and the query, and drops the fragment, which HTTP never
// sends. Everything else, escapes already present, doubled slashes and the host included, stays as
// given: the server reads the path as sent.
std::string requestUrl(const std::string& url);

} // namespace platform::net
