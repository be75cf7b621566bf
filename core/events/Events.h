#pragma once
// Every event class of the catalogue, for code that handles events of several subsystems.

#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/events/TravellingEvents.h"
