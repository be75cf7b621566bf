#pragma once
// Limits the size of any file this process writes while the object lives, as a full disk would:
// a write past the limit fails with EFBIG instead of raising SIGXFSZ.

#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit m_previous {};
};

} // namespace testsupport
