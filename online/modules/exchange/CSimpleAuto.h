#pragma once
// The market page's "mainApp": the page may call SetMessage with a text, which has no effect.

#include "online/pages/ScriptObject.h"

class CSimpleAuto final : public ScriptObject {
public:
    void call(const std::string& /*method*/, const std::string& /*argument*/) override {}
};
