#pragma once
// When the exchange commands (connect, offer, deal) are enabled and ticked, from the state of
// the exchange the GUI event target keeps.

class Wub;

struct ExchangeState {
    bool connected {false};
    bool offering {false};
    bool partnerReady {false};
    bool picked {false};
    bool partnerOffered {false};
    Wub* offeredWub {nullptr};
};

// Commands other than the exchange ones are always enabled and never ticked.
bool exchangeCommandEnabled(int commandId, const ExchangeState& state);
bool exchangeCommandChecked(int commandId, const ExchangeState& state);
