/*
 * Connects the site page to the hub's events and module life cycle. attachTo must come before
 * createClient, which otherwise does nothing. From then on the back button and requests for an
 * address arrive through execEvent and are passed to the SiteWnd, which does the browsing.
 */
#include "online/modules/site/Site.h"

#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "online/modules/site/SiteWnd.h"

Site::Site(const ModuleContext& context, HtmlCtrl::PageWindowFactory pages)
    : Activity(context), m_pages(std::move(pages)) {
    m_moduleName = name;
    m_moduleType = site;
}

Site::~Site() {
    // The base class destructor runs after this body and must not find a window from the page
    // object destroyed here.
    m_moduleWindow = nullptr;
    m_pageWindow.reset();
}

void Site::registerIn(ModuleRegistry& registry) {
    registry.add(name, [](const ModuleContext& context) { return std::make_unique<Site>(context); });
}

void Site::execEvent(Event& event) {
    EventTarget::execEvent(event);
    // The id tells which type the event may be cast to. An address that arrives before attachTo is
    // dropped, not kept for later.
    if (event.getId() == ButtonPressedEv::id) {
        onButton(static_cast<ButtonPressedEv&>(event).buttonName);
    } else if (event.getId() == NavigateToSiteEv::id && m_pageWindow) {
        m_pageWindow->navigate(static_cast<NavigateToSiteEv&>(event).url);
    }
}

void Site::createButtons(const std::string& layoutPrefix, const std::string& settingsFile, bool restore) {
    sendCreateButtons(layoutPrefix, settingsFile, restore);
}

void Site::onButton(const std::string& buttonName) {
    if (buttonName == backButton && m_pageWindow) {
        m_pageWindow->goBack();
    }
}

void Site::createWindow(CMainFrame& frame) {
    attachTo(frame);
}

void Site::attachTo(wxWindow& parent) {
    m_pageWindow = std::make_unique<SiteWnd>(m_context.root, m_pages);
    m_pageWindow->setParent(&parent);
}

void Site::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    if (m_pageWindow) {
        m_moduleWindow = m_pageWindow->createClient(layoutPrefix, settings, restore);
    }
}
