/*
 * Swaps in a handler bound to this object and restores the displaced one on destruction, so nested
 * instances must end in reverse order.
 */
#include "support/MessageBoxAnswers.h"

namespace testsupport {

MessageBoxAnswers::MessageBoxAnswers(platform::MessageBoxResult answer) {
    m_previous = platform::setMessageBoxHandler([this, answer](const platform::MessageBoxRequest& request) {
        m_asked.push_back(request);
        return answer;
    });
}

MessageBoxAnswers::~MessageBoxAnswers() {
    platform::setMessageBoxHandler(std::move(m_previous));
}

} // namespace testsupport
