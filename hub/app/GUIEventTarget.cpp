#include "hub/app/GUIEventTarget.h"

#include "core/catalogue/Wub.h"
#include "core/events/CatalogueEvents.h"

GUIEventTarget::GUIEventTarget(EventTarget* parent, ViewerContext viewers,
                               std::function<std::string()> skinFile)
    : EventTarget(parent, "GUIEventTarget"), m_viewers(std::move(viewers), std::move(skinFile)) {
    on<&GUIEventTarget::onOpenWubEv>();
}

void GUIEventTarget::onOpenWubEv(OpenWubEv& event) {
    if (event.wub == nullptr) {
        return;
    }
    const WindowRect& r = event.rect;
    m_viewers.open(*event.wub, event.mode,
                   wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1)));
}
