#pragma once
// The boxes of the program's one message-box function on the desktop: the toolkit's message
// dialog for plain requests, the skinned box for skinned ones. The program installs it as the
// handler when a person can answer. A worker thread's box is shown by the user-interface thread
// while the worker waits (platform::MessageBoxStop ends the wait).

#include "platform/MessageBox.h"

platform::MessageBoxResult showMessageBoxDialog(const platform::MessageBoxRequest& request);
