#pragma once
// The page window's side of the page binding: watches a page window, makes a new host for every
// document it completes and hands the page's events to that host. A host ends itself when its
// page unloads; one whose page never says so (an element missing, a page without the bridge) is
// dropped at the next document. The current host is held weakly: one that is gone is never used.

#include "online/pages/HtmlPageEventHost.h"
#include "platform/web/PageWindow.h"

#include <functional>
#include <memory>
#include <string>

class HtmlDocument;

class PageHostBinder {
public:
    using HostFactory = std::function<std::unique_ptr<HtmlPageEventHost>()>;

    // Takes page's events; those in forwarded reach the page window's owner after the binder's
    // own work (its documentComplete after the new host is attached). page must outlive the
    // binder.
    PageHostBinder(platform::web::PageWindow& page, HostFactory factory,
                   platform::web::PageEvents forwarded = {});
    PageHostBinder(const PageHostBinder&) = delete;
    PageHostBinder& operator=(const PageHostBinder&) = delete;
    ~PageHostBinder();

    // The host of the document shown now; null before the first document, after the host ended
    // itself, and when the factory made none. For use at once, not to keep.
    std::shared_ptr<HtmlPageEventHost> currentHost() const { return m_current.lock(); }
    platform::web::PageWindow& page() const { return m_page; }

private:
    void documentComplete(const std::string& url);
    void windowEvent(platform::web::WindowEvent event);
    void elementClicked(const std::string& element, const platform::web::HiddenInputs& inputs);
    void mainAppCall(const std::string& method, const std::string& argument);
    void dropHost();

    platform::web::PageWindow& m_page;
    HostFactory m_factory;
    platform::web::PageEvents m_forwarded;
    std::shared_ptr<platform::web::PageEvents> m_events;
    std::shared_ptr<HtmlDocument> m_document;
    // The reference the page holds on its host through its window events: let go at unload.
    std::shared_ptr<HtmlPageEventHost> m_alive;
    std::weak_ptr<HtmlPageEventHost> m_current;
};
