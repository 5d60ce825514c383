/* Gallery: resource and command numbers shared by gallery.rc and gallery.cpp. */
#ifndef GALLERY_H
#define GALLERY_H

#define IDS_APPNAME 1
#define IDS_SYSTEMFONT 2
#define IDS_HELVFONT 3
#define IDS_ITEM 4
#define IDS_FOCUS 5
#define IDS_ANSWER 6
#define IDS_NOANSWER 7
#define IDS_HINT 8
#define IDS_HELPFILE 9

/* Message box texts, one per key 1..6 */
#define IDS_BOX1 11
#define IDS_BOX2 12
#define IDS_BOX3 13
#define IDS_BOX4 14
#define IDS_BOX5 15
#define IDS_BOX6 16

/* What the dialogs and the Program Manager conversation gave */
#define IDS_CHOSEN1 20
#define IDS_CHOSEN2 21
#define IDS_NOCHOICE 22
#define IDS_FILE 23
#define IDS_NOFILE 24
#define IDS_PMNONE 25
#define IDS_PMDONE 26
#define IDS_PMFAILED 27
#define IDS_PMNOANSWER 28
#define IDS_PMREPORT 30
#define IDS_PMBUSY 31
#define IDS_ABOUT 32

/* Commands (WM_COMMAND): the menu items, the accelerators and the
   automation's menu command all send these */
#define IDM_BOX1 101
#define IDM_BOX2 102
#define IDM_BOX3 103
#define IDM_BOX4 104
#define IDM_BOX5 105
#define IDM_BOX6 106
/* 107 and 108 open the dialogs (dialogs.h) */
#define IDM_EXIT 109
#define IDM_PROGMAN 110
#define IDM_CLOCK 111
#define IDM_PRINT 112
#define IDM_HELPINDEX 120
#define IDM_HELPTOPIC 121
#define IDM_HELPONHELP 122
#define IDM_ABOUT 123

/* Topic numbers in GALLERY.HLP */
#define HELPID_USING 2

#define GALLERY_ITEMS 100
#define GALLERY_TIMER 1

#endif
