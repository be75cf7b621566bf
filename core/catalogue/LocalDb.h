#pragma once
// The event target that keeps the local catalogue tables (DEDU, WUBTYPES, SERIES, POPDATA) in step
// with the collection, and announces the catalogue from them at start-up. It changes tables only.

#include "core/events/EventTarget.h"

#include <string>
#include <vector>

class AddWUBEv;
class ExchangeDeduEv;
class LoadDbEv;
class OpenSeriesPackageEv;
class RemoveWubfromTreeEv;
class SetWubLocationEv;
class DbTable;

class LocalDb : public EventTarget {
public:
    explicit LocalDb(EventTarget* parent);

    // Fills the event's four rows from the descriptor's sections (every key empty by default),
    // then checks them: a value with a comma, CR or LF, or a DIRNAME or ATTRFNAME that leaves its
    // folder, throws ErrorEv (code 1, logged). The event's rows must be present.
    static void readPackageDescriptor(const std::string& descriptorPath, AddWUBEv& event);

private:
    void onAddWUBEv(AddWUBEv& event);
    void onLoadDbEv(LoadDbEv& event);
    // Announces one catalogue row through AllocWUBEv; a row the catalogue refuses is skipped.
    void announceRow(const std::string& where, const DbTable& dedu, const DbTable& types,
                     const DbTable& series);
    static void skipRow(const std::string& where, const std::string& reason);
    void onOpenSeriesPackageEv(OpenSeriesPackageEv& event);
    void onExchangeDeduEv(ExchangeDeduEv& event);
    void onRemoveWubfromTreeEv(RemoveWubfromTreeEv& event);
    void onSetWubLocationEv(SetWubLocationEv& event);

    // Hands a new event to the root controller, which delivers it through the whole tree.
    void send(Event& event);
};
