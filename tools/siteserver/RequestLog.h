#pragma once
// The server's request log: one line per request (time, status, method, target), written from
// any worker thread, with the value of every password key masked.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace siteserver {

// target with the values of "password", "pwd", "ssma", "u_pass" and the sign-up form's "pass"
// (keys in any case, also percent-encoded) replaced by "***"; the rest unchanged.
std::string maskPasswords(std::string_view target);

class RequestLog {
public:
    // Appends to file; an empty path logs to standard error.
    explicit RequestLog(const std::filesystem::path& file);

    void write(std::string_view method, std::string_view target, int status);

private:
    std::mutex m_mutex;
    std::ofstream m_file;
    bool m_toFile {false};
};

} // namespace siteserver
