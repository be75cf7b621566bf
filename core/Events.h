#pragma once
// Every event class of the catalogue, for code that handles events of several subsystems.

#include "core/AgentEvents.h"
#include "core/CatalogueEvents.h"
#include "core/ErrorEv.h"
#include "core/GameEvents.h"
#include "core/HubEvents.h"
#include "core/MechanicsEvents.h"
#include "core/OnlineEvents.h"
#include "core/PresentationEvents.h"
#include "core/TravellingEvents.h"
