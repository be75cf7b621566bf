#pragma once
// The edge of a toolkit handler: an Exception or ErrorEv thrown by what the handler runs (skin
// loads, button lookups, settings writes, event delivery) is logged and shown here, so that it
// never unwinds through the toolkit.

#include <functional>

void atHandlerEdge(const std::function<void()>& handler);
