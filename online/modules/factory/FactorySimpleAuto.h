#pragma once
// The factory page's "mainApp": the page may call SetMessage with a text, which has no effect.

#include "online/pages/ScriptObject.h"

class FactorySimpleAuto final : public ScriptObject {
public:
    void call(const std::string& /*method*/, const std::string& /*argument*/) override {}
};
