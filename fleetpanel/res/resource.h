// Resource ids of the configurator's pictures and icon (fleetpanel.rc); the
// dialog templates and their control ids live with their windows. Included
// by both the C++ code and the resource script, so only #define lines go
// here.
#pragma once

// Main menu: the banners of the four tool buttons.
#define IDB_MENU_CONFIGURATION 132
#define IDB_MENU_LOAD_MANAGER 134
#define IDB_MENU_FUEL_PLANNER 138
#define IDB_MENU_KEY_CONFIG 162

// Aircraft selector: the pictures of the five aircraft buttons.
#define IDB_AIRCRAFT_A318 151
#define IDB_AIRCRAFT_A319 152
#define IDB_AIRCRAFT_A320 153
#define IDB_AIRCRAFT_A321 154
#define IDB_AIRCRAFT_ACJ 155

// Load manager: the header banner, and the top and side views of each
// aircraft (the aircraft table names them).
#define IDB_LOAD_MANAGER_HEADER 145
#define IDB_A320_SIDE_VIEW 146
#define IDB_A320_TOP_VIEW 147
#define IDB_A321_TOP_VIEW 148
#define IDB_A321_SIDE_VIEW 149
#define IDB_ACJ_TOP_VIEW 156
#define IDB_A319_SIDE_VIEW 157
#define IDB_A319_TOP_VIEW 158
#define IDB_ACJ_SIDE_VIEW 159
#define IDB_A318_TOP_VIEW 160
#define IDB_A318_SIDE_VIEW 161

// Application icon.
#define IDI_APPLICATION_ICON 135

// Configuration window: its banner (the window's template and control ids
// live with it in fleetpanel/settings/configuration_dialog.h).
#define IDB_CONFIGURATION_BANNER 102
