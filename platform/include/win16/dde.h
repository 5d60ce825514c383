// Dynamic data exchange between windows: the WM_DDE_* messages with their
// Windows 3.1 parameter packing, and the structures at the front of the
// GMEM_DDESHARE blocks they carry.
//
//   WM_DDE_INITIATE   sent to HWND_BROADCAST: wParam = client,
//                     lParam = MAKELONG(aApplication, aTopic)
//   WM_DDE_ACK        reply to INITIATE (sent): MAKELONG(aApplication, aTopic);
//                     to EXECUTE (posted): MAKELONG(wStatus, hCommands);
//                     to others (posted): MAKELONG(wStatus, aItem)
//   WM_DDE_REQUEST    MAKELONG(cfFormat, aItem)
//   WM_DDE_DATA       MAKELONG(hData, aItem), hData holding a DDEDATA
//   WM_DDE_POKE       MAKELONG(hData, aItem), hData holding a DDEPOKE
//   WM_DDE_EXECUTE    MAKELONG(0, hCommands), hCommands a text block
//   WM_DDE_TERMINATE  0
// wParam is always the sending window.
#pragma once
#include "win16/types.h"

#define WM_DDE_FIRST 0x03E0
#define WM_DDE_INITIATE (WM_DDE_FIRST)
#define WM_DDE_TERMINATE (WM_DDE_FIRST + 1)
#define WM_DDE_ADVISE (WM_DDE_FIRST + 2)
#define WM_DDE_UNADVISE (WM_DDE_FIRST + 3)
#define WM_DDE_ACK (WM_DDE_FIRST + 4)
#define WM_DDE_DATA (WM_DDE_FIRST + 5)
#define WM_DDE_REQUEST (WM_DDE_FIRST + 6)
#define WM_DDE_POKE (WM_DDE_FIRST + 7)
#define WM_DDE_EXECUTE (WM_DDE_FIRST + 8)
#define WM_DDE_LAST (WM_DDE_FIRST + 8)

#ifndef CF_TEXT
#define CF_TEXT 1
#endif

// The status word of WM_DDE_ACK.
typedef struct tagDDEACK {
  WORD bAppReturnCode : 8, reserved : 6, fBusy : 1, fAck : 1;
} DDEACK;
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FRELEASE 0x2000
#define DDE_FREQUESTED 0x1000
#define DDE_FACKREQ 0x8000
#define DDE_FDEFERUPD 0x4000
#define DDE_FNOTPROCESSED 0x0000

typedef struct tagDDEADVISE {
  WORD reserved : 14, fDeferUpd : 1, fAckReq : 1;
  short cfFormat;
} DDEADVISE;

// The head of a WM_DDE_DATA block; the value follows.
typedef struct tagDDEDATA {
  WORD unused : 12, fResponse : 1, fRelease : 1, reserved : 1, fAckReq : 1;
  short cfFormat;
  BYTE Value[1];
} DDEDATA;

typedef struct tagDDEPOKE {
  WORD unused : 13, fRelease : 1, fReserved : 2;
  short cfFormat;
  BYTE Value[1];
} DDEPOKE;

// Bytes before the value in a DDEDATA or DDEPOKE block.
#define DDE_VALUE_OFFSET 4
