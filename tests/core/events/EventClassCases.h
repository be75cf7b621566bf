#pragma once
// Every event class of the catalogue as a test case: its id and name with a maker and a copier,
// generated from the catalogue itself so that a class missing from the headers fails to compile.
// Made in a file of its own, the one that compiles every class, so that the tests need not.

#include <memory>
#include <vector>

class Event;

namespace eventtests {

struct ClassCase {
    int id;
    const char* name;
    std::unique_ptr<Event> (*make)();
    std::unique_ptr<Event> (*copy)(const Event&);
};

// Every class, in catalogue order.
const std::vector<ClassCase>& allClasses();

} // namespace eventtests
