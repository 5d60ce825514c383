// Numbers shared by the setup dialogs' code and their resources.
#pragma once

// "FileOps": the script file dialog.
#define IDC_FO_NAME 201   // edit: the file name or file pattern
#define IDC_FO_DIR 202    // static: the listed directory
#define IDC_FO_FILES 203  // list: the matching files
#define IDC_FO_DIRS 204   // list: subdirectories and drives
#define IDC_FO_HELP 205
#define IDM_FO_REFRESH 206  // lists the working path again

// "RootDirs": the root directory dialog.
#define IDC_RD_PATH 301    // edit: the directory path
#define IDC_RD_DIRS 302    // list: subdirectories
#define IDC_RD_DRIVES 303  // list: drives
#define IDC_RD_HELP 307
#define IDC_RD_OK 308

// "FileMasks": the filename masks dialog.
#define IDC_FM_MASK 323  // edit: the mask to add
#define IDC_FM_LIST 324  // list: the masks
#define IDC_FM_ADD 325
#define IDC_FM_DELETE 326
#define IDC_FM_DELALL 327
#define IDC_FM_HELP 332

// "Options": one check box per option, in the order of the option block.
#define IDC_OPT_FIRST 371  // ConfirmCopies
#define IDC_OPT_CONFIRMCOPIES 371
#define IDC_OPT_CONFIRMOVERWRITES 372
#define IDC_OPT_OVERWRITEROS 373
#define IDC_OPT_UPDATEDIR1 374
#define IDC_OPT_UPDATEDIR2 375
#define IDC_OPT_HELP 380

// "RecordScript": the record-script wizard's step buttons.
#define IDC_RS_FILE 901
#define IDC_RS_DIR1 902
#define IDC_RS_DIR2 903
#define IDC_RS_INCLUDE 904
#define IDC_RS_EXCLUDE 905
#define IDC_RS_OPTIONS 906
#define IDC_RS_SAVE 909
#define IDC_RS_HELP 910

// Help topics of the dialogs.
#define HELPID_LOADSCRIPT 1
#define HELPID_SAVESCRIPT 2
#define HELPID_ROOTDIRS 6
#define HELPID_FILEMASKS 7
#define HELPID_OPTIONS 9
#define HELPID_RECORDSCRIPT 98

// String-table entries: the script keys.
#define IDS_KEY_CONFIRMCOPIES 32  // + 0..4: the five options in block order
#define IDS_KEY_RECDIR1 44
#define IDS_KEY_RECDIR2 45
#define IDS_KEY_INCLUDEMASKS 46
#define IDS_KEY_EXCLUDEMASKS 47
#define IDS_KEY_VERSION 48
// Captions of the script file dialog (Open, Save As, the wizard's File step).
#define IDS_LOADSCRIPT 83
#define IDS_SAVESCRIPTAS 84
#define IDS_RECORDSCRIPT 86
#define IDS_INCLUDE 88
#define IDS_EXCLUDE 89
// Messages.
#define IDS_TOOMANYPARAMS 97
#define IDS_NOTSCRIPT 98
#define IDS_OLDERSCRIPT 99
#define IDS_NEWERSCRIPT 100
#define IDS_TOOMANYSCRIPTMASKS 108
#define IDS_NAMETOOLONG 109
#define IDS_NONAME 110
#define IDS_FIRSTPART8 111
#define IDS_TOOMANYSTOPS 112
#define IDS_FIRSTPARTLONG 113
#define IDS_SECONDPARTLONG 114
#define IDS_BADNAMECHAR 115
#define IDS_SCRIPTEXISTS 117
#define IDS_TOOMANYMASKS 118
#define IDS_NOSCRIPTFILE 119
#define IDS_NODIRNAME 126
#define IDS_BADDIRFORM 127
#define IDS_SETDIRTWO 134
#define IDS_SETEXCLUDEMASKS 135
#define IDS_BADDIRCHAR 143
