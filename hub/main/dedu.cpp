// The program: the hub, or with "/3rIdazu" the desktop agent alone.

#include "arena/game/ArenaQuickLaunch.h"
#include "arena/game/Demo.h"
#include "arena/level/CacheLevel.h"
#include "arena/lobby/WubNovaWar.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "hub/app/CQuorvanaApp.h"
#include "hub/modules/ModuleRegistry.h"
#include "online/download/Downloader.h"
#include "online/messages/AgentScheduler.h"
#include "online/modules/exchange/Exchange.h"
#include "online/modules/factory/Factory.h"
#include "online/modules/site/Site.h"

#include <cstdlib>

int main(int argc, char** argv) {
    // Shaped windows need X11; GTK must not pick another backend.
    ::setenv("GDK_BACKEND", "x11", 1);
    Site::registerIn(ModuleRegistry::instance());
    Factory::registerIn(ModuleRegistry::instance());
    Exchange::registerIn(ModuleRegistry::instance());
    // The arena's parts: the mechanics' and the presentation's, the rest stand-ins until built.
    const ArenaComponents arenaParts = withArenaPresentation(withArenaMechanics({}));
    Demo::registerIn(ModuleRegistry::instance(), arenaParts);
    WubNovaWar::registerIn(ModuleRegistry::instance(), arenaParts);
    CQuorvanaApp::Makers makers;
    makers.components.downloader = [](GlobalControl& root) { return std::make_unique<Downloader>(&root); };
    makers.scheduler = [](bool agentOnly) {
        return std::unique_ptr<PopUpScheduler>(AgentScheduler::makeForStart(agentOnly));
    };
    makers.levelCache = [] { return std::make_shared<CacheLevel>(); };
    makers.arena = [arenaParts](GlobalControl& root, std::function<void(int)> exitProgram) {
        return ArenaQuickLaunch::fromEnvironment(root, std::move(exitProgram), arenaParts);
    };
    // The toolkit owns and deletes the application object.
    wxApp::SetInstance(new CQuorvanaApp(std::move(makers)));
    return wxEntry(argc, argv);
}
