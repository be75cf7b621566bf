/*
 * Turns numeric result codes into finished results by looking their message up in one constant
 * table. The table is searched from the top, so its order matters only if a code appears twice.
 */
#include "platform/net/DownloadResult.h"

#include <array>
#include <utility>

namespace platform::net {

namespace {

// One table row. Each row below names this type, which lets std::array deduce its element type and
// size, so a new row needs no count changed.
struct CodeText {
    std::uint32_t code;
    const char* text;
};

// Worded after the system's messages for these codes, so that the callers' message boxes read as
// they always did.
constexpr std::array codeTexts {
    CodeText {code::ok, "The operation completed successfully."},
    CodeText {code::aborted, "Operation aborted."},
    CodeText {code::unspecified, "Unspecified error."},
    CodeText {code::pathNotFound, "The system cannot find the path specified."},
    CodeText {code::accessDenied, "Access is denied."},
    CodeText {code::outOfMemory, "Not enough memory resources are available to complete this operation."},
    CodeText {code::diskFull, "There is not enough space on the disk."},
    CodeText {code::invalidUrl, "The URL is invalid."},
    CodeText {code::cannotConnect, "Cannot connect to the server."},
    CodeText {code::resourceNotFound, "The system cannot locate the resource specified."},
    CodeText {code::downloadFailure, "The download has failed (the connection was interrupted)."},
    CodeText {code::authenticationRequired, "Authentication is needed to access the object."},
    CodeText {code::connectionTimeout, "The operation timed out."},
    CodeText {code::unknownProtocol, "The protocol is not known."},
    CodeText {code::securityProblem, "A security problem occurred."},
    CodeText {code::redirectFailed, "The redirection failed."},
};

} // namespace

std::string resultText(const std::uint32_t resultCode) {
    for (const CodeText& entry : codeTexts) {
        if (entry.code == resultCode) {
            return entry.text;
        }
    }
    // A code added to the header without a row here ends up with an empty text.
    return {};
}

// The text is looked up here from the code, so the two agree: code::diskFull gives "There is not
// enough space on the disk." The detail is stored as given.
DownloadResult makeResult(const std::uint32_t resultCode, std::string detail) {
    return DownloadResult {resultCode, resultText(resultCode), std::move(detail)};
}

} // namespace platform::net
