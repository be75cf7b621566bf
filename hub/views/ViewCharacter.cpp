/*
 * Both helpers downcast what a character hands out, so a missing or differently typed object comes
 * back as null.
 */
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "engine/GraphicWubModel.h"

WubType* typeOf(const Wub& wub) {
    return dynamic_cast<WubType*>(wub.type());
}

GraphicObject* graphicObjectOf(const Wub& wub) {
    auto* model = dynamic_cast<GraphicWubModel*>(wub.model());
    return model != nullptr ? &model->graphicObject() : nullptr;
}
