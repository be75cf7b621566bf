#pragma once
// The "<entity name>_Motion.csv" trace of a player's ship in the working folder: the CSV rows of
// every pose update and the text lines of forces, velocities and collisions, each flushed at once
// and written in the C locale.

#include <fstream>
#include <string>

class MotionTrace {
public:
    static constexpr const char* header =
        "Time,DT,distPassed,absVel,pos-X,pos-Y,pos-Z,vel-X,vel-Z,lookAt-X,lookAt-Y,lookAt-Z,"
        "Accel_X,Accel_Y,Accel_Z,Force Side,Force Fwd,Ang Vel";

    // The file name of an entity's trace: a name from the network (the account in "PLAYER:name")
    // must not reach other folders, so every character but letters, digits, '_', '.' and '-'
    // becomes '_'.
    static std::string fileNameFor(const std::string& entityName);

    // Creates the file anew and writes the header.
    explicit MotionTrace(const std::string& entityName);

    bool isOpen() const { return m_file.is_open(); }

    // Writes the values separated by nothing, then ends the line and flushes.
    template <class... Values>
    void line(const Values&... values) {
        (m_file << ... << values);
        m_file << '\n';
        m_file.flush();
    }

private:
    std::ofstream m_file;
};
