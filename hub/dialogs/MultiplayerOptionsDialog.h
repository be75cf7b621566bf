#pragma once
// The network options of multiplayer battles (Hebrew layout): the port, retrying the chat
// connection, a spoken notice on private messages and the send speed.

#include "hub/dialogs/OptionsRadioGroup.h"
#include "hub/dialogs/TemplateDialog.h"

#include <memory>
#include <string>

class MultiplayerOptionsDialog : public TemplateDialog {
public:
    static constexpr const char* defaultPort = "1898";
    static constexpr const char* portNotice = "This has no effect if you are playing with a server";

    explicit MultiplayerOptionsDialog(wxWindow* parent);

    // A change of the port text by the user: a server game keeps its own port.
    void onPortChanged();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The data exchanged with the controls; send speed 0 slow, 1 fast, -1 none chosen.
    std::string portText;
    int multiTry {0};
    int soundConnect {0};
    int sendSpeed {-1};

private:
    std::unique_ptr<OptionsRadioGroup> m_sendSpeeds;
};
