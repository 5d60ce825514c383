// The registration database's functions, from SHELL.DLL loaded at run time
// (Windows 3.10 and later have it).
#include <shellapi.h>

#include "setlark.h"

// GetProcAddress gives a generic procedure; it goes through the untyped
// procedure type on its way to its own.
typedef void (*ANYPROC)(void);

BOOL OpenShellRegistry(SHELLREGISTRY FAR* reg) {
  reg->library = LoadLibrary("SHELL.DLL");
  if ((UINT)reg->library < 32) {
    reg->library = 0;
    return FALSE;
  }
  reg->createKey = (REGCREATEKEYPROC)(ANYPROC)GetProcAddress(reg->library, "RegCreateKey");
  reg->setValue = (REGSETVALUEPROC)(ANYPROC)GetProcAddress(reg->library, "RegSetValue");
  reg->queryValue = (REGQUERYVALUEPROC)(ANYPROC)GetProcAddress(reg->library, "RegQueryValue");
  reg->deleteKey = (REGDELETEKEYPROC)(ANYPROC)GetProcAddress(reg->library, "RegDeleteKey");
  reg->closeKey = (REGCLOSEKEYPROC)(ANYPROC)GetProcAddress(reg->library, "RegCloseKey");
  if (reg->createKey && reg->setValue && reg->queryValue && reg->deleteKey && reg->closeKey) return TRUE;
  CloseShellRegistry(reg);
  return FALSE;
}

void CloseShellRegistry(SHELLREGISTRY FAR* reg) {
  if (reg->library) FreeLibrary(reg->library);
  reg->library = 0;
}
