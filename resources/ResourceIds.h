#pragma once
// Ids of the application's dialog templates, controls and pictures that code refers to.

namespace resources {

// Dialog templates (a Hebrew twin where the language needs its own layout).
constexpr int optionsTemplate = 146;
constexpr int downloaderTemplate = 152;
constexpr int agentOptionsTemplate = 153;
constexpr int agentOptionsHebrewTemplate = 154;
constexpr int bannerTemplate = 155;
constexpr int seriesCompleteTemplate = 157;
constexpr int registrationTemplate = 158;
constexpr int starterHelpTemplate = 162;
constexpr int starterHelpHebrewTemplate = 163;
constexpr int optionsHebrewTemplate = 166;
constexpr int multiplayerOptionsTemplate = 167;
constexpr int otherDeduDbFoundTemplate = 169;
constexpr int olderDatabaseWaitTemplate = 170;
constexpr int mpStarterHelpHebrewTemplate = 171;
constexpr int mpStarterHelpTemplate = 172;
constexpr int emptyPopupTemplate = 175;

// Controls.
constexpr int portEdit = 1003;
constexpr int muteCheckBox = 1019;
constexpr int dontAskAgainCheckBox = 1020;
constexpr int alwaysOnTopCheckBox = 1021;
constexpr int htmlControl = 1022;
// The download dialog's progress bar, Cancel command and Minimize button.
constexpr int downloadProgressBar = 1020;
constexpr int downloadCancelButton = 1021;
constexpr int downloadMinimizeButton = 1037;
// The options dialog's skin sizes (one radio group, in this order), volumes and multiplayer button.
constexpr int skinSize800Radio = 1022;
constexpr int skinSize1024Radio = 1023;
constexpr int skinSize1152Radio = 1026;
constexpr int musicVolumeSlider = 1024;
constexpr int effectsVolumeSlider = 1025;
constexpr int multiplayerOptionsButton = 1028;
// The multiplayer options: retries, spoken notice, send speed (one radio group, slow first).
constexpr int multiTryCheckBox = 1029;
constexpr int soundConnectCheckBox = 1030;
constexpr int slowSendRadio = 1033;
constexpr int fastSendRadio = 1034;

// Pictures.
constexpr int applicationIcon = 131;
constexpr int applicationPicture = 145;

} // namespace resources
