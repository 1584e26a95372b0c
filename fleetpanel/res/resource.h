// Resource ids of the configurator: dialog templates (ui templates in
// dialogs.cpp), pictures and the icon (fleetpanel.rc). Included by both the
// C++ code and the resource script, so only #define lines go here.
#pragma once

// Dialog templates.
#define IDD_MAIN_MENU 101
#define IDD_AIRCRAFT_SELECTOR 129

// Main menu: the four tool buttons and their banners.
#define IDC_MENU_CONFIGURATION 1000
#define IDC_MENU_LOAD_MANAGER 1001
#define IDC_MENU_FUEL_PLANNER 1002
#define IDC_MENU_KEY_CONFIG 1003
#define IDB_MENU_CONFIGURATION 132
#define IDB_MENU_LOAD_MANAGER 134
#define IDB_MENU_FUEL_PLANNER 138
#define IDB_MENU_KEY_CONFIG 162

// Aircraft selector: the five aircraft buttons and their pictures.
#define IDC_SELECT_A318 1008
#define IDC_SELECT_A319 1009
#define IDC_SELECT_A320 1010
#define IDC_SELECT_A321 1011
#define IDC_SELECT_ACJ 1012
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
