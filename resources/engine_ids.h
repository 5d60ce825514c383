// Numbers shared by the reconcile engine's code and its resources.
#pragma once

// "DoRec": the run's progress dialog.
#define IDC_REC_LABELFILE 405
#define IDC_REC_FILE 406
#define IDC_REC_ACTION 407
#define IDC_REC_DIR 408
#define IDC_REC_CANCELNOTE 409
// Commands the run posts to itself.
#define IDM_REC_RUN 401
#define IDM_REC_FINISH 403

// "ConfirmWrite": the confirm-replacement dialog.
#define IDC_CW_LABELSOURCE 501
#define IDC_CW_LABELTARGET 502
#define IDC_CW_SOURCE 503
#define IDC_CW_TARGET 504
#define IDC_CW_SOURCEINFO 505
#define IDC_CW_TARGETINFO 506
#define IDC_CW_YESTOALL 507
#define IDC_CW_NO 508

// String-table entries.
#define IDS_MONTH_BASE 18  // + month 1..12: "Jan" .. "Dec"
#define IDS_DISKFULL 51
#define IDS_TOOMANYOPEN 52
#define IDS_NODRIVE 53
#define IDS_WRITEPROTECT 54
#define IDS_NODISK 55
#define IDS_NOACCESSDRIVE 56
#define IDS_SHARING 57
#define IDS_NOMAKEDIR 58
#define IDS_NOSPACE 60
#define IDS_ACCESSDENIED 61
#define IDS_CANCELNOTED 94
#define IDS_CREATEROOT 121
#define IDS_CONFIRM_BASE 127  // + |direction|
#define IDS_CONFIRMUPDATE 128
#define IDS_CONFIRMCOPY 129
#define IDS_COPYFILELABEL 130
#define IDS_TOFILELABEL 131
#define IDS_UPDATING 132
#define IDS_COPYING 133
#define IDS_CHECKING 138
#define IDS_READING 140
#define IDS_COMPARING 241
#define IDS_TOOMANYFILES 242
