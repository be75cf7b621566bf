#pragma once
// What the hub asks of the pop-up message scheduler (made by the online services): the pop-up
// text of a character type, taking in the pop row of an added character, and its start.

#include <string>

class DbTable;

class PopUpScheduler {
public:
    virtual ~PopUpScheduler() = default;

    // The hub's start loads the message table once; the agent's start also starts the timers and
    // runs the first download pass. Failures are logged and shown, never thrown.
    virtual void create() = 0;
    // The text of the first "pop" row of that subject; hebrew is set when the row is marked so,
    // and left alone when there is no such row (empty text).
    virtual std::string getPopText(const std::string& subject, bool& hebrew) const = 0;
    // Takes a copy of a POPDATA-shaped row unless a "pop" row of its subject is held; true when
    // the caller is to append the row to the message table.
    virtual bool addPopRow(const DbTable& row) = 0;
    // The answer to the single-instance query of another start.
    virtual int onAreYouMe(int query) const = 0;
};
