/*
 * Ties one viewer to its character through a raw pointer and a life token, so the link lapses by
 * itself when the catalogue drops the character. The load resolves a path name if needed, sends
 * the character a load event and then takes the title.
 */
#include "hub/views/CQuorvanaDoc.h"

#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/tables/TableNames.h"

CQuorvanaDoc::CQuorvanaDoc(Wub* character) {
    setCharacter(character);
}

CQuorvanaDoc::~CQuorvanaDoc() {
    if (Wub* wub = character()) {
        wub->clearSceneReference();
    }
}

// Expiry of the token is tested before the pointer is handed out, so ask again each time instead
// of keeping the result.
Wub* CQuorvanaDoc::character() const {
    return m_character != nullptr && !m_characterAlive.expired() ? m_character : nullptr;
}

void CQuorvanaDoc::setCharacter(Wub* character) {
    m_character = character;
    m_characterAlive = character != nullptr ? character->lifeToken() : std::weak_ptr<const void>();
}

bool CQuorvanaDoc::hasFileName() const {
    const Wub* wub = character();
    return wub != nullptr && wub->hasFileName();
}

void CQuorvanaDoc::loadToScene(C3dIMView& view, const Wubker* catalogue) {
    if (character() == nullptr) {
        if (m_pathName.empty()) {
            return;
        }
        Wub* found = catalogue != nullptr ? catalogue->findWubByName(m_pathName) : nullptr;
        if (found == nullptr) {
            throw ErrorEv("WUB " + m_pathName + " was never added to the WUB database");
        }
        // Linked before the event goes out, so a later load skips the search by name.
        setCharacter(found);
    }
    Wub& wub = *character();
    LoadWUBToSceneEv load(&view);
    load.flag = 1;
    wub.execEvent(load);
    if (const WubType* type = typeOf(wub)) {
        m_title = type->getField(db::WUBTYPES::TYPENAME);
    }
}
