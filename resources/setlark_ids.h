// Setlark's resource numbers: string-table entries, dialog control
// identifiers and commands. The strings' numbers are fixed: other tools and
// translations refer to them.
#pragma once

// Disk errors (the installer's one report of a failed disk operation).
#define IDS_NOFILE 1          // "Setlark cannot find the essential file\r%s on drive %s."
#define IDS_NODIR 3           // "Cannot find directory\r%s."
#define IDS_TOOMANYOPEN 4     // "Cannot continue: too many files open."
#define IDS_NODRIVE 5         // "Cannot find drive %s"
#define IDS_WRITEPROTECT 6    // "The disk in drive %s is write protected. ..."
#define IDS_NODISK 7          // "No disk in drive %s\rInsert disk and try again."
#define IDS_NOACCESSDRIVE 8   // "Unable to access drive %s"
#define IDS_SHARING 9         // "Sharing violation on drive %s"
#define IDS_NOMAKEDIR 10      // "Unable to create directory on drive %s"
#define IDS_ACCESSDENIED 12   // "Access denied to file %s in directory\r%s."

// The wizard: start-up, the information file, directories and space.

// The later steps: copying, Program Manager, association and read-me.
// The caption of the Program Manager message is the task-list caption,
// "Setlark of %s", which the wizard's strings hold; this script supplies it
// while they do not.
#ifndef IDS_TASKCAPTION
#define IDS_TASKCAPTION 16
#define IDS_TASKCAPTION_FROM_STEPS
#endif
#define IDS_NOPROGMAN 27      // "Setlark is unable to communicate with Program Manager ..."
#define IDS_COPYING 35        // "Setlark is copying files ..."
#define IDS_READMEMISSING 38  // "Setlark is unable to access the information file %s. ..."
#define IDS_READMECORRUPT 39  // "Setlark is unable to display the information file %s ..."
#define IDS_EXTENSIONS 40     // "Extensions": the WIN.INI section of associations
#define IDS_ASSOCOFFER 41     // "It is possible to set up an association in File Manager, ..."
#define IDS_ASSOCQUESTION 42  // "Do you want Setlark to set up this association for you?"
#define IDS_ASSOCFAILED 43    // "An error has occurred in setting the association. ..."
// Expansion errors: LZRead's error n (-1 to -8) shows string IDS_LZERRORBASE - n.
#define IDS_LZERRORBASE 63
#define IDS_LZNOROOM 67       // "There is not enough room to copy the file %s."
#define IDS_LZINITFAILED 69   // "An error has occurred while decompressing the file %s\r."

// Controls and commands of the later steps' panels.
#define IDM_STEP_START 202    // posted by a panel to itself: start its work
#define IDM_PM_INITIATE 201   // WhichGroup, UpdatePM: open the conversation
#define IDC_PG_NONE 201       // ProgGroup: the three choices (PMoption holds one)
#define IDC_PG_EXISTING 202
#define IDC_PG_NEW 203
#define IDC_WG_LIST 203       // WhichGroup: the group list
#define IDC_NG_NAME 201       // NewGroup: the group's name and file
#define IDC_NG_PATH 202
#define IDC_AS_OFFER 201      // Assoc: the offer and the question
#define IDC_AS_QUESTION 202
#define IDC_AS_NO 203
#define IDC_RM_VIEW 201       // ReadMe: the text view

