/* Gallery: resource and command numbers shared by gallery.rc and gallery.c. */
#ifndef GALLERY_H
#define GALLERY_H

#define IDS_APPNAME      1
#define IDS_SYSTEMFONT   2
#define IDS_HELVFONT     3
#define IDS_ITEM         4
#define IDS_FOCUS        5
#define IDS_ANSWER       6
#define IDS_NOANSWER     7
#define IDS_HINT         8

/* Message box texts, one per key 1..6 */
#define IDS_BOX1         11
#define IDS_BOX2         12
#define IDS_BOX3         13
#define IDS_BOX4         14
#define IDS_BOX5         15
#define IDS_BOX6         16

/* Commands (WM_COMMAND), also reachable with the automation's menu command */
#define IDM_BOX1         101
#define IDM_BOX6         106
#define IDM_EXIT         109

#define GALLERY_ITEMS    100
#define GALLERY_TIMER    1

#endif
