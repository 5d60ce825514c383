/* Gallery dialogs: a dialog holding every control, and a directory list.
   Resource and control numbers shared by dialogs.rc and dialogs.cpp. */
#ifndef GALLERY_DIALOGS_H
#define GALLERY_DIALOGS_H

/* Commands that open the dialogs (Ctrl+D and Ctrl+L, keys 7 and 8) */
#define IDM_CONTROLS 107
#define IDM_DIRLIST 108

/* The controls dialog */
#define IDC_NAME 201
#define IDC_LIST 202
#define IDC_CHECK 203
#define IDC_AUTOCHECK 204
#define IDC_3STATE 205
#define IDC_SMALL 206
#define IDC_MEDIUM 207
#define IDC_LARGE 208
#define IDC_SCROLL 209
#define IDC_SCROLLPOS 210
#define IDC_PUSHED 211
#define IDC_STATE 212
#define IDC_UPPER 213
#define IDC_PASSWORD 214
#define IDC_NOTES 215
#define IDC_GILT 216
#define IDC_ROSEWOOD 217

/* The directory dialog */
#define IDC_FILENAME 301
#define IDC_PATH 302
#define IDC_FILES 303
#define IDC_DIRS 304

#define GALLERY_SCROLLMAX 20

#ifndef RC_INVOKED
/* What the controls dialog was left with when OK ended it. */
typedef struct tagCHOICES {
  char szName[32];
  char szUpper[32];
  int cchPassword;
  int nNoteLines;
  char szItem[32];
  BOOL fCheck;
  BOOL fAutoCheck;
  int n3State;
  int idSize;  /* IDC_SMALL .. IDC_LARGE */
  int idFrame; /* IDC_GILT or IDC_ROSEWOOD */
  int nScroll;
} CHOICES;

/* Opens the dialog of a command (IDM_CONTROLS or IDM_DIRLIST) and returns
   the button that ended it (0 for another command). The controls dialog
   fills *pChoices on OK; the directory dialog puts the full DOS path of the
   chosen file into szFile (cbFile bytes). */
int GalleryDialog(HWND hwndOwner, HINSTANCE hInst, UINT cmd, CHOICES* pChoices, LPSTR szFile, int cbFile);
#endif

#endif
