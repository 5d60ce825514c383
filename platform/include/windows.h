// The Windows 3.1-style programming interface of this platform layer.
// Programs include only this header (and <dos.h> for the DOS run-time).
#pragma once
#include "win16/types.h"
#if __has_include("win16/kernel.h")
#include "win16/kernel.h"
#endif
#if __has_include("win16/module.h")
#include "win16/module.h"
#endif
#if __has_include("win16/file.h")
#include "win16/file.h"
#endif
#if __has_include("win16/profile.h")
#include "win16/profile.h"
#endif
#if __has_include("win16/gdi.h")
#include "win16/gdi.h"
#endif
#if __has_include("win16/user.h")
#include "win16/user.h"
#endif
#if __has_include("win16/msgbox.h")
#include "win16/msgbox.h"
#endif
#if __has_include("win16/edit.h")
#include "win16/edit.h"
#endif
#if __has_include("win16/listbox.h")
#include "win16/listbox.h"
#endif
#if __has_include("win16/clipboard.h")
#include "win16/clipboard.h"
#endif
#if __has_include("win16/resource.h")
#include "win16/resource.h"
#endif
#if __has_include("win16/dialog.h")
#include "win16/dialog.h"
#endif
#if __has_include("win16/controls.h")
#include "win16/controls.h"
#endif
#if __has_include("win16/menu.h")
#include "win16/menu.h"
#endif
#if __has_include("win16/dde.h")
#include "win16/dde.h"
#endif
#if __has_include("win16/help.h")
#include "win16/help.h"
#endif
