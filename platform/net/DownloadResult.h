#pragma once
// How a download ended, as the Windows result code the callers' messages print ("0x%08lX") and
// our own text for it.

#include <cstdint>
#include <string>

namespace platform::net {

// The result codes a download can end with: the values of the Windows names they stand for.
namespace code {
inline constexpr std::uint32_t ok = 0x00000000;                     // S_OK
inline constexpr std::uint32_t aborted = 0x80004004;                // E_ABORT
inline constexpr std::uint32_t unspecified = 0x80004005;            // E_FAIL
inline constexpr std::uint32_t pathNotFound = 0x80070003;           // HRESULT of ERROR_PATH_NOT_FOUND
inline constexpr std::uint32_t accessDenied = 0x80070005;           // E_ACCESSDENIED
inline constexpr std::uint32_t outOfMemory = 0x8007000E;            // E_OUTOFMEMORY
inline constexpr std::uint32_t diskFull = 0x80070070;               // HRESULT of ERROR_DISK_FULL
inline constexpr std::uint32_t invalidUrl = 0x800C0002;             // INET_E_INVALID_URL
inline constexpr std::uint32_t cannotConnect = 0x800C0004;          // INET_E_CANNOT_CONNECT
inline constexpr std::uint32_t resourceNotFound = 0x800C0005;       // INET_E_RESOURCE_NOT_FOUND
inline constexpr std::uint32_t downloadFailure = 0x800C0008;        // INET_E_DOWNLOAD_FAILURE
inline constexpr std::uint32_t authenticationRequired = 0x800C0009; // INET_E_AUTHENTICATION_REQUIRED
inline constexpr std::uint32_t connectionTimeout = 0x800C000B;      // INET_E_CONNECTION_TIMEOUT
inline constexpr std::uint32_t unknownProtocol = 0x800C000D;        // INET_E_UNKNOWN_PROTOCOL
inline constexpr std::uint32_t securityProblem = 0x800C000E;        // INET_E_SECURITY_PROBLEM
inline constexpr std::uint32_t redirectFailed = 0x800C0014;         // INET_E_REDIRECT_FAILED
} // namespace code

struct DownloadResult {
    // ok, or one of the failure codes above.
    std::uint32_t code {code::ok};
    // The message text for code (resultText); callers print it after the code.
    std::string text;
    // What went wrong in the words of the transfer ("HTTP 404", libcurl's message, the errno's
    // text), for logs; empty on success.
    std::string detail;

    bool succeeded() const { return code == code::ok; }
    bool aborted() const { return code == code::aborted; }
};

// The message text of a result code; empty for a code this table does not know, where the callers
// print their "No message available" form.
std::string resultText(std::uint32_t resultCode);

// A result with the text of its code.
DownloadResult makeResult(std::uint32_t resultCode, std::string detail = {});

} // namespace platform::net
