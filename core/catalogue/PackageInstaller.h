#pragma once
// Installs character packages into the installation folder and packs a leaving character for an
// exchange. Owned by the catalogue owner Wubker, to which the package events are addressed; the
// events it raises start from its sender, that owner.

#include <string>

class AddWUBEv;
class Event;
class ExchangeDeduEv;
class EventTarget;

class PackageInstaller {
public:
    static constexpr char seriesPackageExtension[] = "WBS";
    static constexpr char descriptorExtension[] = "WUB";
    static constexpr char characterPackageExtension[] = "wbp";
    static constexpr char updateLibraryName[] = "UpdateWUB.DLL";
    static constexpr char updateLibraryExport[] = "execute";
    static constexpr char exchangePackageName[] = "temp.wbp";
    static constexpr char temporaryFolderPrefix[] = "wub";
    // The system's file-not-found code, which a package without a descriptor reports.
    static constexpr int fileNotFoundCode = 2;

    explicit PackageInstaller(EventTarget& sender);

    // Unpacks a character package into a fresh temporary folder, installs its series packages,
    // sends AddWUBEv for its first descriptor, runs its update library when signed, and removes
    // the temporary folder. Failures throw ErrorEv (code 1).
    void installPackage(const std::string& packagePath);
    // The AddWUBEv step: the descriptor into the installation folder (under a numbered name when
    // its name is taken), the other files into the type folder unless already there. Stores the
    // installed descriptor's path in the event. The sender owns and removes the folder.
    void placeWubFiles(AddWUBEv& event);
    // Unpacks a series package into the installation folder and deletes it.
    void installSeriesPackage(const std::string& packagePath);
    // Zips the files of the character's type folder and its descriptor into "temp.wbp" of that
    // folder; the event gets the package's path and length.
    void packWubForExchange(ExchangeDeduEv& event);

    // For a taken descriptor name in folder: base.N.WUB with N one above the highest number
    // in use, at least 2.
    static std::string numberedName(const std::string& folder, const std::string& name);

private:
    void runUpdateLibrary(const std::string& folder);
    // Hands a new event to the root controller, which delivers it through the whole tree.
    void send(Event& event);

    EventTarget& m_sender;
};
