#pragma once
// An object of the program that a page's script calls by name (the pages' "mainApp"): the page
// calls one of its methods with one text argument and nothing comes back.

#include <string>

class ScriptObject {
public:
    virtual ~ScriptObject() = default;
    virtual void call(const std::string& method, const std::string& argument) = 0;
};
