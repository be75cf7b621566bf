/*
 * Runs one blocking libcurl transfer and turns whatever ends it into a DownloadResult. The address
 * is normalised and checked first, then the ".part" file is opened, and libcurl feeds it through
 * onData while onProgress asks the caller whether to go on. Both callbacks share one Transfer on
 * the stack of downloadToFile. Afterwards the outcome is judged in a fixed order: write failure,
 * HTTP status, libcurl error, then the commit that puts the file in place.
 */
#include "platform/net/DownloadToFile.h"

#include "platform/FileSystem.h"
#include "platform/net/PartFile.h"
#include "platform/net/RequestUrl.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <variant>

namespace platform::net {

namespace {

// libcurl's process-wide set-up is not safe to run twice at once; workers may download together.
bool initialiseCurl() {
    // Threads arriving during the first call wait in call_once until it has finished. The outcome
    // is kept, so a failed set-up is not tried again and later downloads fail the same way.
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result == CURLE_OK;
}

// One overload per libcurl type, each with its own release function, so CurlPtr frees whatever it
// holds on every return path.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
template <typename T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// How long the progress callback may go unasked while no data arrives.
constexpr auto progressQuietLimit = std::chrono::milliseconds(200);

// What the two callbacks share, reached through libcurl's void pointer. It holds references, so
// the file and the progress function must outlive the transfer.
struct Transfer {
    PartFile& file;
    const DownloadProgress& progress;
    bool writeFailed {false};
    bool asked {false};
    curl_off_t lastReceived {0};
    std::chrono::steady_clock::time_point lastAsked {};
};

// Returning a number other than the bytes offered makes libcurl stop with a write error. The flag
// lets downloadToFile report the file's errno instead of that general error.
std::size_t onData(char* data, const std::size_t size, const std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!transfer.file.write(std::string_view(data, size * count))) {
        transfer.writeFailed = true;
        return 0;
    }
    return size * count;
}

// Any non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which codeForCurl turns
// into code::aborted.
int onProgress(void* user, const curl_off_t total, const curl_off_t received, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!transfer.progress) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    // A changed count is passed on at once, an unchanged one at most every 200 ms. After asking at
    // 5000 bytes, a call 150 ms later with 5000 is skipped, while one with 5001 is not. The asked
    // flag lets the very first call through, even at 0 bytes.
    if (transfer.asked && received == transfer.lastReceived &&
        now - transfer.lastAsked < progressQuietLimit) {
        return 0;
    }
    transfer.asked = true;
    transfer.lastReceived = received;
    transfer.lastAsked = now;
    // The counts are signed in libcurl, and a negative one would become a huge number in the
    // unsigned type.
    const auto answer = transfer.progress(static_cast<std::uint64_t>(received > 0 ? received : 0),
                                          static_cast<std::uint64_t>(total > 0 ? total : 0));
    return answer == ProgressAnswer::Abort ? 1 : 0;
}

// Groups errno values by what the user can do about them: a read-only file system or a directory
// in the file's place counts as access denied, a quota or file size limit as a full disk.
std::uint32_t codeForErrno(const int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return code::pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return code::accessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return code::diskFull;
    case ENOMEM:
        return code::outOfMemory;
    default:
        return code::unspecified;
    }
}

DownloadResult fileFailure(const int error, const std::string& path) {
    return makeResult(codeForErrno(error), path + ": " + std::strerror(error));
}

// Statuses not listed, such as 500, count as a failed download; the number itself survives in the
// detail text.
std::uint32_t codeForHttpStatus(const long status) {
    switch (status) {
    case 404:
    case 410:
        return code::resourceNotFound;
    case 401:
    case 407:
        return code::authenticationRequired;
    case 403:
        return code::accessDenied;
    default:
        return code::downloadFailure;
    }
}

// Host name failures map to resourceNotFound, while a host that was found but refused the
// connection gives cannotConnect.
std::uint32_t codeForCurl(const CURLcode result) {
    switch (result) {
    case CURLE_OK:
        return code::ok;
    case CURLE_ABORTED_BY_CALLBACK:
        return code::aborted;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return code::unknownProtocol;
    case CURLE_URL_MALFORMAT:
        return code::invalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return code::resourceNotFound;
    case CURLE_COULDNT_CONNECT:
        return code::cannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return code::connectionTimeout;
    case CURLE_TOO_MANY_REDIRECTS:
        return code::redirectFailed;
    case CURLE_OUT_OF_MEMORY:
        return code::outOfMemory;
    case CURLE_LOGIN_DENIED:
        return code::authenticationRequired;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return code::securityProblem;
    default:
        return code::downloadFailure;
    }
}

// The URL as libcurl will send it; a URL without a scheme is refused rather than guessed.
std::variant<std::string, DownloadResult> checkedUrl(const std::string& url) {
    const CurlPtr<CURLU> handle(curl_url());
    if (!handle) {
        return makeResult(code::outOfMemory);
    }
    // With no flags set, libcurl also refuses schemes it does not support, which is reported apart
    // from a malformed address.
    if (const CURLUcode parsed = curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0);
        parsed != CURLUE_OK) {
        const std::uint32_t failure =
            parsed == CURLUE_UNSUPPORTED_SCHEME ? code::unknownProtocol : code::invalidUrl;
        return makeResult(failure, url + ": " + curl_url_strerror(parsed));
    }
    char* text = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) {
        return makeResult(code::invalidUrl, url);
    }
    // libcurl allocated the text, so it is copied and then given back with curl_free.
    std::string checked(text);
    curl_free(text);
    return checked;
}

long milliseconds(const std::chrono::milliseconds duration) {
    return static_cast<long>(duration.count());
}

} // namespace

DownloadResult downloadToFile(const std::string& url, const std::string& path,
                              const DownloadProgress& progress, const DownloadOptions& options) {
    if (!initialiseCurl()) {
        return makeResult(code::unspecified, "libcurl could not be initialised");
    }
    auto checked = checkedUrl(requestUrl(url));
    if (auto* failure = std::get_if<DownloadResult>(&checked)) {
        return std::move(*failure);
    }
    const std::string& address = std::get<std::string>(checked);

    const CurlPtr<CURL> curl(curl_easy_init());
    CurlPtr<curl_slist> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    if (!curl || !headers) {
        return makeResult(code::outOfMemory);
    }
    headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));

    const std::string target = fs::resolvePath(path);
    // Opened only once the address has passed, so a bad URL touches no file. From here on, each
    // return before a successful commit lets the destructor remove the ".part" file.
    PartFile file(target);
    if (!file.isOpen()) {
        return fileFailure(file.errorNumber(), file.partPath());
    }
    Transfer transfer {file, progress};
    char message[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets have their own list in libcurl, so both options are needed to stay on http
    // and https.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 20L);
    // Always straight to the server, whatever the environment's proxy variables say.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // A status of 400 or more then ends the transfer as an error, which keeps the server's error
    // page out of the file.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Stops libcurl from using signals for timeouts, which would not work with downloads on
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Zero here means libcurl's default of 300 seconds, whereas a zero total timeout means no
    // limit.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options.connectTimeout));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(options.totalTimeout));
    if (options.stallTimeout.count() > 0) {
        // Less than 1 byte per second over the whole stall time ends the transfer as a timeout,
        // reported as connectionTimeout.
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    }
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Progress reports are off by default in libcurl; without this onProgress would not be called.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);

    // Must come before the libcurl checks: the write error would otherwise fall to downloadFailure
    // and hide, say, a full disk.
    if (transfer.writeFailed) {
        return fileFailure(file.errorNumber(), file.partPath());
    }
    // The status is tested as well because libcurl may let some 401 and 407 answers through
    // without an error.
    if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OK && status >= 400)) {
        return makeResult(codeForHttpStatus(status), "HTTP " + std::to_string(status));
    }
    if (result != CURLE_OK) {
        return makeResult(codeForCurl(result), message[0] != '\0' ? message : curl_easy_strerror(result));
    }
    if (!file.commit()) {
        return fileFailure(file.errorNumber(), target);
    }
    return makeResult(code::ok);
}

} // namespace platform::net
