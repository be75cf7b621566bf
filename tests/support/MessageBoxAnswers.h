#pragma once
// Answers every message box with a fixed result while it lives and records what was asked.

#include "platform/MessageBox.h"

#include <vector>

namespace testsupport {

class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(platform::MessageBoxResult answer);
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;
    ~MessageBoxAnswers();

    const std::vector<platform::MessageBoxRequest>& asked() const { return m_asked; }

private:
    std::vector<platform::MessageBoxRequest> m_asked;
    platform::MessageBoxHandler m_previous;
};

} // namespace testsupport
