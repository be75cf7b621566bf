/*
 * Connects the factory page to the hub's module life cycle. attachTo makes the FactoryWnd and
 * gives it its parent; createClient then has that object build the page and keeps the resulting
 * window in m_moduleWindow, and does nothing if attachTo has not run.
 */
#include "online/modules/factory/Factory.h"

#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "online/modules/factory/FactoryWnd.h"

Factory::Factory(const ModuleContext& context, HtmlCtrl::PageWindowFactory pages)
    : Activity(context), m_pages(std::move(pages)) {
    m_moduleName = name;
    m_moduleType = factory;
}

Factory::~Factory() {
    // Cleared before the page object goes, because the base class destructor still runs after this
    // body.
    m_moduleWindow = nullptr;
    m_pageWindow.reset();
}

void Factory::registerIn(ModuleRegistry& registry) {
    registry.add(name, [](const ModuleContext& context) { return std::make_unique<Factory>(context); });
}

void Factory::execEvent(Event& event) {
    EventTarget::execEvent(event);
}

void Factory::createButtons(const std::string& layoutPrefix, const std::string& settingsFile, bool restore) {
    sendCreateButtons(layoutPrefix, settingsFile, restore);
}

void Factory::createWindow(CMainFrame& frame) {
    attachTo(frame);
}

void Factory::attachTo(wxWindow& parent) {
    m_pageWindow = std::make_unique<FactoryWnd>(m_context.root, m_pages, this);
    m_pageWindow->setParent(&parent);
}

void Factory::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    if (m_pageWindow) {
        m_moduleWindow = m_pageWindow->createClient(layoutPrefix, settings, restore);
    }
}
