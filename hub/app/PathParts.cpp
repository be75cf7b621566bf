/*
 * Splits a path by position: "a/b.c/d.tar.gz" gives folder "a/b.c/", name "d.tar" and extension
 * ".gz".
 */
#include "hub/app/PathParts.h"

PathParts::PathParts(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    // Without a dot the length is npos, which takes the whole name.
    fileName = name.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : name.substr(dot);
}
