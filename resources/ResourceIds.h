#pragma once
// Ids of the application's dialog templates, controls and pictures that code refers to.

namespace resources {

// Dialog templates (a Hebrew twin where the language needs its own layout).
constexpr int agentOptionsTemplate = 153;
constexpr int agentOptionsHebrewTemplate = 154;
constexpr int bannerTemplate = 155;
constexpr int seriesCompleteTemplate = 157;
constexpr int starterHelpTemplate = 162;
constexpr int starterHelpHebrewTemplate = 163;
constexpr int otherDeduDbFoundTemplate = 169;
constexpr int olderDatabaseWaitTemplate = 170;
constexpr int mpStarterHelpHebrewTemplate = 171;
constexpr int mpStarterHelpTemplate = 172;
constexpr int emptyPopupTemplate = 175;

// Controls.
constexpr int muteCheckBox = 1019;
constexpr int dontAskAgainCheckBox = 1020;
constexpr int alwaysOnTopCheckBox = 1021;
constexpr int htmlControl = 1022;

// Pictures.
constexpr int applicationIcon = 131;
constexpr int applicationPicture = 145;

} // namespace resources
