#pragma once
// Events of the online services: downloads, the site pages and the character factory.

#include "core/events/EventCatalogue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Set: the packages come from the server; clear: they were built locally.
class DownloadDeduEv : public EventOf<EventId::DownloadDeduEv> {
public:
    explicit DownloadDeduEv(bool aFromServer = false) : fromServer(aFromServer) {}

    bool fromServer {false};
};

class CloseDownloaderDlgEv : public EventOf<EventId::CloseDownloaderDlgEv> {
public:
    explicit CloseDownloaderDlgEv(std::string aText = {}) : text(std::move(aText)) {}

    std::string getString() const { return text; }

    std::string text;
};

class NavigateToSiteEv : public EventOf<EventId::NavigateToSiteEv> {
public:
    explicit NavigateToSiteEv(std::string anUrl = {}) : url(std::move(anUrl)) {}

    std::string getString() const { return url; }

    std::string url;
};

// Senders set the character type to queue after construction.
class PrepareWUBAtFactory : public EventOf<EventId::PrepareWUBAtFactory> {
public:
    explicit PrepareWUBAtFactory(std::string aTypeId = {}, std::string aText = {})
        : typeId(std::move(aTypeId)), text(std::move(aText)) {}

    std::string getString() const { return typeId; }

    std::string typeId;
    std::string text;
};

// The handler writes back whether the package was built.
class CreateWUBAtFactory : public EventOf<EventId::CreateWUBAtFactory> {
public:
    explicit CreateWUBAtFactory(std::string aText = {}, std::string aSecondText = {})
        : text(std::move(aText)), secondText(std::move(aSecondText)) {}

    std::string getString() const { return text; }

    std::string text;
    std::string secondText;
    bool built {false};
};

class SelectWUBAtFactory : public EventOf<EventId::SelectWUBAtFactory> {
public:
    explicit SelectWUBAtFactory(std::string aTypeId = {}, std::string aDirName = {},
                                std::string aTypeName = {}, bool aFirstFlag = false, bool aSecondFlag = false,
                                int aPosition = 0)
        : typeId(std::move(aTypeId)), dirName(std::move(aDirName)), typeName(std::move(aTypeName)),
          firstFlag(aFirstFlag), secondFlag(aSecondFlag), position(aPosition) {}

    std::string getString() const { return typeId; }

    std::string typeId;
    std::string dirName;
    std::string typeName;
    bool firstFlag {false};
    bool secondFlag {false};
    int position {0};
};

// The handler writes back whether the user now has a site account.
class RegisterAtSiteEv : public EventOf<EventId::RegisterAtSiteEv> {
public:
    bool result {false};
};

// One character type a level offers at the factory.
struct FactoryTypeRecord {
    std::string typeId;
    std::string dirName;
    std::string typeName;

    friend bool operator==(const FactoryTypeRecord&, const FactoryTypeRecord&) = default;
};

// The Downloader fills the answers during delivery. A count of -1 asks for every position of
// the level.
class SelectMultipleDEDuAtFactory : public EventOf<EventId::SelectMultipleDEDuAtFactory> {
public:
    explicit SelectMultipleDEDuAtFactory(int aLevel = 0, int aCount = 0) : level(aLevel), count(aCount) {}

    int level {0};
    int count {0};
    std::vector<FactoryTypeRecord> answers;
    std::string text;
    std::string secondText;
    std::string thirdText;
};
