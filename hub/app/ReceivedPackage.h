#pragma once
// A character package received in scrambled form ("entemp.wbp"): its plain copy beside it
// ("temp.wbp"), the install through the root, and both files gone when it ends, however it ends.

#include <string>

class EventTarget;

class ReceivedPackage {
public:
    // The received file's name loses its first two characters and takes ".wbp". Throws
    // Exception for a name too short to lose them.
    static std::string plainPathFor(const std::string& receivedPath);

    explicit ReceivedPackage(std::string receivedPath);
    ReceivedPackage(const ReceivedPackage&) = delete;
    ReceivedPackage& operator=(const ReceivedPackage&) = delete;
    // Deletes the received file and its plain copy.
    ~ReceivedPackage();

    // Restores the plain package and sends OpenWUBPackEv with it through root. Installer and
    // table errors (Exception, ErrorEv) go to the caller; a missing received file is one too.
    void install(EventTarget& root) const;
    // AllocWUBEv with flag 1 for the DEDU row of id, its type and series; nothing when the
    // row is not there.
    static void announce(EventTarget& root, const std::string& id);

    const std::string& receivedPath() const { return m_receivedPath; }
    const std::string& plainPath() const { return m_plainPath; }

private:
    std::string m_receivedPath;
    std::string m_plainPath;
};
