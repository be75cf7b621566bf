/*
 * Maps a command id and a snapshot of the exchange to menu state, keeping nothing between calls.
 */
#include "hub/frame/ExchangeCommandRules.h"

#include "hub/frame/FrameCommandIds.h"

bool exchangeCommandEnabled(int commandId, const ExchangeState& state) {
    switch (commandId) {
    case frame_command::offerSelected:
        return state.partnerReady && state.connected && state.picked;
    case frame_command::makeDeal:
        return state.offering && state.partnerOffered;
    // Connecting lands here too, so it stays enabled whether or not connected is set.
    default:
        return true;
    }
}

bool exchangeCommandChecked(int commandId, const ExchangeState& state) {
    switch (commandId) {
    case frame_command::toggleConnection:
        return state.connected;
    case frame_command::offerSelected:
        return state.offering;
    default:
        return false;
    }
}
