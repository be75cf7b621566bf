/*
 * Runs the handler and turns an Exception or an ErrorEv into a log entry followed by a message
 * box; an exception of another type passes on to the caller.
 */
#include "hub/frame/HandlerEdge.h"

#include "core/events/ErrorEv.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/MessageBox.h"

void atHandlerEdge(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        logError(error.text());
        platform::messageBox(error.text(), "");
    } catch (const ErrorEv& error) {
        logError(error.message);
        platform::messageBox(error.message, "");
    }
}
