#pragma once
// Points the per-user profile at a fresh folder of the test's own for as long as it lives, so
// that what the root controller reads and writes there never touches the user's own profile.

#include "support/TempDir.h"

#include "platform/Profile.h"

#include <cstdlib>

namespace testsupport {

class ScopedProfileFolder {
public:
    ScopedProfileFolder() { ::setenv("DEDU_CONFIG_HOME", m_dir.path().c_str(), 1); }
    ScopedProfileFolder(const ScopedProfileFolder&) = delete;
    ScopedProfileFolder& operator=(const ScopedProfileFolder&) = delete;
    ~ScopedProfileFolder() { ::unsetenv("DEDU_CONFIG_HOME"); }

    platform::Profile profile() const { return platform::Profile(m_dir.path().string()); }

private:
    TempDir m_dir;
};

} // namespace testsupport
