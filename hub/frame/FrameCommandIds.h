#pragma once
// The command ids of the main frame's commands and accelerators, kept as the program has always
// numbered them, and the id of the frame's one timer.

namespace frame_command {

// Show or hide the control bar of this id; the frame has none.
constexpr int toggleControlBar = 32772;
constexpr int toggleDesktop = 32780;
constexpr int toggleConnection = 32786;
constexpr int offerSelected = 32787;
constexpr int makeDeal = 32789;
constexpr int launchAgent = 32794;
constexpr int showOptions = 32795;
constexpr int toggleViewBackground = 32796;
constexpr int requestDesktop = 32799;
// Alt+F4 and Ctrl+G: the application handles them.
constexpr int exitProgram = 32800;
constexpr int startGame = 32802;
constexpr int startDemoScript = 32805;
// Alt+T: taken and ignored.
constexpr int altT = 32806;
// Ctrl+F: taken and ignored.
constexpr int find = 59397;
constexpr int requestDownload = 59398;
// Framework commands of the table that nothing here handles.
constexpr int undo = 57643;
constexpr int openFile = 57601;
constexpr int nextPane = 57680;
constexpr int previousPane = 57681;

// Timer 1 serves the desktop mode only.
constexpr int desktopTimer = 1;
constexpr int desktopPendingMs = 200;
constexpr int desktopOnMs = 100;

} // namespace frame_command
