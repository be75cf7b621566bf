#pragma once
// What a skin button asks of the window that holds it: the press of the button at a list
// position and the pointer moving over a button.

#include <string>

class SkinButtonHost {
public:
    virtual ~SkinButtonHost() = default;
    virtual void PressButton(int listPosition) = 0;
    virtual void onButtonHover(const std::string& name, int x, int y) = 0;
};
