#pragma once
// One running copy per user and role. Each running copy answers the "are you me" query on a
// Unix-domain socket in a per-user folder; a new start asks every running copy first and ends
// when one of them claims the start as its own. A per-user lock file keeps two starts from
// asking and registering at the same time.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace platform {

class SingleInstance {
public:
    enum class Role { Hub, AgentOnly };

    // The values the query carries: who asks, and the answer that lets the start go on.
    static constexpr int askedByAgentOnly = 101;
    static constexpr int askedByHub = 202;
    static constexpr int goOn = 303;
    // The answer of the copy that claims the start (the registered "are you me" message).
    static constexpr int areYouMe = 0xC1A5;
    // How long one running copy may take to answer.
    static constexpr int answerTimeoutMs = 200;

    // $XDG_RUNTIME_DIR/dedu, else /tmp/dedu-<uid>; created with mode 0700.
    static std::string defaultFolder();

    SingleInstance(Role role, std::string folder = defaultFolder());
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // Stops answering and removes this copy's socket.
    ~SingleInstance();

    // Asks the running copies; when none claims this start, registers this copy and starts
    // answering. Returns false when another copy claimed the start (it has been asked to come to
    // the front). onClaimed runs on the answering thread whenever this copy claims another start.
    [[nodiscard]] bool start(std::function<void()> onClaimed);

    // What a running copy of this role answers to a query: the hub answers as its main frame, an
    // agent-only copy as its scheduler window.
    static int answerFor(Role role, int query);

private:
    void serve();
    std::string socketPath() const;

    Role m_role;
    std::string m_folder;
    std::function<void()> m_onClaimed;
    int m_listenFd {-1};
    int m_wakeFds[2] {-1, -1};
    std::thread m_server;
    std::atomic<bool> m_stopping {false};
};

} // namespace platform
