/* Gallery dialogs: a dialog holding every control, and a directory list.
   Resource and control numbers shared by dialogs.rc and dialogs.cpp. */
#ifndef GALLERY_DIALOGS_H
#define GALLERY_DIALOGS_H

/* Commands that open the dialogs (keys 7 and 8 in the gallery) */
#define IDM_CONTROLS     107
#define IDM_DIRLIST      108

/* The controls dialog */
#define IDC_NAME         201
#define IDC_LIST         202
#define IDC_CHECK        203
#define IDC_AUTOCHECK    204
#define IDC_3STATE       205
#define IDC_SMALL        206
#define IDC_MEDIUM       207
#define IDC_LARGE        208
#define IDC_SCROLL       209
#define IDC_SCROLLPOS    210
#define IDC_PUSHED       211
#define IDC_STATE        212

/* The directory dialog */
#define IDC_FILENAME     301
#define IDC_PATH         302
#define IDC_FILES        303
#define IDC_DIRS         304

#define GALLERY_SCROLLMAX 20

#endif
