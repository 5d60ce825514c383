// The data model of a program's compiled resources. The resource compiler
// (tools/rc) turns a resource script into a C++ source file that defines
// these arrays and registers one Module per program; the loaders and the
// parts of the layer that build windows, menus and bitmaps from resources
// read them through the accessors below.
#pragma once
#include <cstdint>

#include "win16/types.h"

namespace w16::res {

// A picture: width x height pixels, 0x00RRGGBB, rows from the top. `mask`
// holds one byte per pixel, 1 = transparent; it is null when no pixel is.
struct BitmapData {
  int width, height;
  const uint32_t* pixels;
  const uint8_t* mask;
};

// One control of a dialog template, in dialog units. `className` is one of
// "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" (always upper
// case) or a custom class name as written. `text` is never null; for an
// ordinal (the icon of an SS_ICON control given by number) it is "#123".
struct DialogItem {
  const char* className;
  const char* text;
  WORD id;
  DWORD style;
  int x, y, cx, cy;
};

// A dialog template. A template named by a number has name == nullptr and
// nameId set; otherwise nameId is 0. `caption` is "" when the script gives
// none; `menu`, `className` and `fontName` are null when absent (a menu
// named by a number is "#123"), and pointSize is 0 without a FONT.
struct DialogTemplate {
  const char* name;
  WORD nameId;
  DWORD style;
  int x, y, cx, cy;
  const char* caption;
  const char* menu;
  const char* className;
  const char* fontName;
  int pointSize;
  const DialogItem* items;
  int itemCount;
};

// Menu item flags, as MENUITEM/POPUP options set them.
enum : WORD {
  kMenuGrayed = 0x0001,     // MF_GRAYED
  kMenuDisabled = 0x0002,   // MF_DISABLED (INACTIVE)
  kMenuChecked = 0x0008,    // MF_CHECKED
  kMenuPopup = 0x0010,      // MF_POPUP
  kMenuBarBreak = 0x0020,   // MF_MENUBARBREAK
  kMenuBreak = 0x0040,      // MF_MENUBREAK
  kMenuSeparator = 0x0800,  // MF_SEPARATOR
  kMenuHelp = 0x4000,       // MF_HELP
};

// One menu item. A separator has text "" and id 0; a pop-up has MF_POPUP,
// id 0 and its own items in popup/popupCount.
struct MenuItem {
  const char* text;
  WORD id;
  WORD flags;
  const MenuItem* popup;
  int popupCount;
};

struct MenuTemplate {
  const char* name;
  WORD nameId;
  const MenuItem* items;
  int itemCount;
};

// One accelerator: fVirt holds FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT;
// key is a virtual-key code with FVIRTKEY, else a character code.
struct AccelEntry {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

struct AccelTable {
  const char* name;
  WORD nameId;
  const AccelEntry* entries;
  int count;
};

// A BITMAP or ICON resource.
struct NamedBitmap {
  const char* name;
  WORD nameId;
  BitmapData data;
};

// The program's icon where tools find it without running the program (the
// picture of a launcher that Program Manager writes for it): the first ICON
// of a resource script is also kept in a section of the program file named
// W16_ICON_SECTION, as 32-bit words: kIconRecordMagic, the width, the
// height (each 1 to kIconRecordMaxSide), then the pixels 0xAARRGGBB by rows
// from the top, alpha 0 where the icon is transparent and 0xFF elsewhere.
#define W16_ICON_SECTION ".w16icon"
constexpr uint32_t kIconRecordMagic = 0x4E434957;  // "WICN"
constexpr uint32_t kIconRecordMaxSide = 64;

// One string-table entry (ANSI text).
struct StringEntry {
  WORD id;
  const char* text;
};

// An RCDATA resource: raw bytes as the script lists them.
struct RawData {
  const char* name;
  WORD nameId;
  const uint8_t* bytes;
  int size;
};

// One program's compiled resources. Strings are sorted by id.
struct Module {
  const char* name;  // the program's name, upper case, e.g. "TAVRIN"
  const StringEntry* strings;
  int stringCount;
  const DialogTemplate* dialogs;
  int dialogCount;
  const MenuTemplate* menus;
  int menuCount;
  const AccelTable* accelerators;
  int acceleratorCount;
  const NamedBitmap* bitmaps;
  int bitmapCount;
  const NamedBitmap* icons;
  int iconCount;
  const RawData* rcdata;
  int rcdataCount;
};

// Called by generated code (a static initialiser). Modules live for the
// whole process; tests that register a module of their own remove it again.
void RegisterModule(const Module* m);
void UnregisterModule(const Module* m);

// The current program's module: the one whose name equals
// Options::programName (ignoring case), else the last registered one;
// null when none is registered.
const Module* CurrentModule();

// True when a resource called (name, nameId) answers to `query`: a string
// (compared ignoring case), MAKEINTRESOURCE(id), or a string "#123".
bool NameMatches(const char* name, WORD nameId, LPCSTR query);

// Lookups in the current program's module. `name` is a string or
// MAKEINTRESOURCE(id); a string "#123" means id 123. All return
// false/nullptr when missing.
const DialogTemplate* FindDialog(LPCSTR name);
const MenuTemplate* FindMenu(LPCSTR name);
const AccelTable* FindAccelerators(LPCSTR name);
bool FindBitmap(LPCSTR name, BitmapData& out);
bool FindIcon(LPCSTR name, BitmapData& out);
const char* FindString(UINT id);
const RawData* FindRcData(LPCSTR name);

// The table behind a handle that LoadAccelerators returned; null for 0 or
// a handle it did not return in the current context.
const AccelTable* AccelFromHandle(HACCEL h);

}  // namespace w16::res
