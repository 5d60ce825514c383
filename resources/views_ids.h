// Numbers shared by the main window's code and its resources.
#pragma once

// Menu commands.
#define IDM_NEW 101
#define IDM_OPEN 102
#define IDM_SAVE 103
#define IDM_SAVEAS 104
#define IDM_RECORD 105
#define IDM_EXIT 106
#define IDM_DIR1 107
#define IDM_DIR2 108
#define IDM_INCLUDE 109
#define IDM_EXCLUDE 110
#define IDM_OPTIONS 111
#define IDM_RECONCILE 112
#define IDM_HELPINDEX 118
#define IDM_HELPONHELP 119
#define IDM_ABOUT 120
// Commands without a menu item: the command line at start-up, and Open
// without the question about saving.
#define IDM_COMMANDLINE 122
#define IDM_OPENNOPROMPT 123

// Commands the main window sends to the file list.
#define LVC_SETRANGE 150
#define LVC_RESET 151

// Messages the main window sends to the status bar.
#define SBM_RESULTS 0x600
#define SBM_MENUSELECT 0x601
#define SBM_MENUPOPUP 0x602

// Child ids.
#define ID_FILELIST 0
#define ID_DIRBAR1 2
#define ID_DIRBAR2 3
#define ID_STATUSBAR 0

// "FileInfo": the file information dialog.
#define IDC_FI_NAME 601
#define IDC_FI_DIR1 602
#define IDC_FI_DIR2 603
#define IDC_FI_INFO1 604
#define IDC_FI_INFO2 605
#define IDC_FI_STATUS 606

// "AboutTavrin".
#define IDC_AB_TITLE 951
#define IDC_AB_AUTHOR 952
#define IDC_AB_DISCLAIMER 953
#define IDC_AB_VERSION 954

// String-table entries.
#define IDS_MONTHNAME_BASE 0  // + month 0..11: "January" .. "December"
#define IDS_DAYNAME_BASE 12   // + day of week 0..6: "Sunday" .. "Saturday"
#define IDS_DATEFORMAT 62
#define IDS_TIMEFORMAT 63
#define IDS_STATUS_BASE 64  // + status 0..10
#define IDS_INUSE1 75
#define IDS_INUSE2 76
#define IDS_EXCLUDEDBY 77
#define IDS_EXCLREASON_BASE 65  // + status 13 or 14: "date", "name"
#define IDS_SIDE1 81
#define IDS_SIDE2 82
#define IDS_DIRBAR1 90
#define IDS_DIRBAR2 91
#define IDS_SAVESETUP 116
#define IDS_ONECOPY 122
#define IDS_HELP_SYSMENU 192
#define IDS_HELP_POPUP_BASE 193  // + position in the menu bar
#define IDS_HELP_MOVE 198
#define IDS_HELP_SIZE 199
#define IDS_HELP_MINIMIZE 200
#define IDS_HELP_CLOSE 201
#define IDS_HELP_TASKLIST 202
#define IDS_HELP_COMMAND_BASE 102  // + command number
#define IDS_NOMEMORY 240
#define IDS_TOTALSTEXT 250  // the totals in words: the status bar's window text
