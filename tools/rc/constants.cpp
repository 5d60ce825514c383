// The classic constants a resource script may name without including a
// header: window, dialog and control styles, dialog command ids and the
// virtual-key codes.
#include <cstring>

#include "rc.h"

namespace rc {
namespace {

// Turns the name of a classic Windows constant into its number. Function keys are computed from
// the digits in their names, and other names are looked up in a fixed table by a linear search.
// The lookup reports through its return value whether the name is known, and writes the number to
// the caller's variable only when it is. Nothing here changes after start-up, so calls do not
// depend on one another or on their order.
struct Constant {
  const char* name;
  // Wider than 32 bits so that WS_POPUP, 0x80000000, stays positive instead of becoming a negative
  // int.
  int64_t value;
};

// Names must be unique, since the search stops at the first match, but values may repeat: WS_GROUP
// and WS_MINIMIZEBOX are both 0x00020000, and their meaning depends on the kind of window.
// Combined styles are stored already added up, so a change to a part must be repeated in them.
// LBS_STANDARD, for example, is WS_BORDER 0x00800000, WS_VSCROLL 0x00200000, LBS_SORT 2 and
// LBS_NOTIFY 1, together 0x00A00003.
const Constant kConstants[] = {
    // Window styles.
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_TILED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_CHILDWINDOW", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_ICONIC", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_SIZEBOX", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_TILEDWINDOW", 0x00CF0000},
    {"WS_POPUPWINDOW", 0x80880000},
    // Dialog styles.
    {"DS_ABSALIGN", 0x01},
    {"DS_SYSMODAL", 0x02},
    {"DS_LOCALEDIT", 0x20},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_NOIDLEMSG", 0x100},
    // Buttons.
    {"BS_PUSHBUTTON", 0x00},
    {"BS_DEFPUSHBUTTON", 0x01},
    {"BS_CHECKBOX", 0x02},
    {"BS_AUTOCHECKBOX", 0x03},
    {"BS_RADIOBUTTON", 0x04},
    {"BS_3STATE", 0x05},
    {"BS_AUTO3STATE", 0x06},
    {"BS_GROUPBOX", 0x07},
    {"BS_USERBUTTON", 0x08},
    {"BS_AUTORADIOBUTTON", 0x09},
    {"BS_OWNERDRAW", 0x0B},
    {"BS_LEFTTEXT", 0x20},
    // Edit controls.
    {"ES_LEFT", 0x0000},
    {"ES_CENTER", 0x0001},
    {"ES_RIGHT", 0x0002},
    {"ES_MULTILINE", 0x0004},
    {"ES_UPPERCASE", 0x0008},
    {"ES_LOWERCASE", 0x0010},
    {"ES_PASSWORD", 0x0020},
    {"ES_AUTOVSCROLL", 0x0040},
    {"ES_AUTOHSCROLL", 0x0080},
    {"ES_NOHIDESEL", 0x0100},
    {"ES_OEMCONVERT", 0x0400},
    {"ES_READONLY", 0x0800},
    {"ES_WANTRETURN", 0x1000},
    // List boxes.
    {"LBS_NOTIFY", 0x0001},
    {"LBS_SORT", 0x0002},
    {"LBS_NOREDRAW", 0x0004},
    {"LBS_MULTIPLESEL", 0x0008},
    {"LBS_OWNERDRAWFIXED", 0x0010},
    {"LBS_OWNERDRAWVARIABLE", 0x0020},
    {"LBS_HASSTRINGS", 0x0040},
    {"LBS_USETABSTOPS", 0x0080},
    {"LBS_NOINTEGRALHEIGHT", 0x0100},
    {"LBS_MULTICOLUMN", 0x0200},
    {"LBS_WANTKEYBOARDINPUT", 0x0400},
    {"LBS_EXTENDEDSEL", 0x0800},
    {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_STANDARD", 0x00A00003},
    // Static controls.
    {"SS_LEFT", 0x00},
    {"SS_CENTER", 0x01},
    {"SS_RIGHT", 0x02},
    {"SS_ICON", 0x03},
    {"SS_BLACKRECT", 0x04},
    {"SS_GRAYRECT", 0x05},
    {"SS_WHITERECT", 0x06},
    {"SS_BLACKFRAME", 0x07},
    {"SS_GRAYFRAME", 0x08},
    {"SS_WHITEFRAME", 0x09},
    {"SS_USERITEM", 0x0A},
    {"SS_SIMPLE", 0x0B},
    {"SS_LEFTNOWORDWRAP", 0x0C},
    {"SS_NOPREFIX", 0x80},
    // Scroll bars.
    {"SBS_HORZ", 0x00},
    {"SBS_VERT", 0x01},
    {"SBS_TOPALIGN", 0x02},
    {"SBS_LEFTALIGN", 0x02},
    {"SBS_BOTTOMALIGN", 0x04},
    {"SBS_RIGHTALIGN", 0x04},
    {"SBS_SIZEBOXTOPLEFTALIGN", 0x02},
    {"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x04},
    {"SBS_SIZEBOX", 0x08},
    // Combo boxes.
    {"CBS_SIMPLE", 0x0001},
    {"CBS_DROPDOWN", 0x0002},
    {"CBS_DROPDOWNLIST", 0x0003},
    {"CBS_OWNERDRAWFIXED", 0x0010},
    {"CBS_OWNERDRAWVARIABLE", 0x0020},
    {"CBS_AUTOHSCROLL", 0x0040},
    {"CBS_OEMCONVERT", 0x0080},
    {"CBS_SORT", 0x0100},
    {"CBS_HASSTRINGS", 0x0200},
    {"CBS_NOINTEGRALHEIGHT", 0x0400},
    {"CBS_DISABLENOSCROLL", 0x0800},
    // Dialog command ids and messages.
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"WM_USER", 0x0400},
    // Virtual keys.
    {"VK_LBUTTON", 0x01},
    {"VK_RBUTTON", 0x02},
    {"VK_CANCEL", 0x03},
    {"VK_MBUTTON", 0x04},
    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},
    {"VK_CLEAR", 0x0C},
    {"VK_RETURN", 0x0D},
    {"VK_SHIFT", 0x10},
    {"VK_CONTROL", 0x11},
    {"VK_MENU", 0x12},
    {"VK_PAUSE", 0x13},
    {"VK_CAPITAL", 0x14},
    {"VK_ESCAPE", 0x1B},
    {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},
    {"VK_HOME", 0x24},
    {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28},
    {"VK_SELECT", 0x29},
    {"VK_PRINT", 0x2A},
    {"VK_EXECUTE", 0x2B},
    {"VK_SNAPSHOT", 0x2C},
    {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},
    {"VK_HELP", 0x2F},
    {"VK_NUMPAD0", 0x60},
    {"VK_NUMPAD1", 0x61},
    {"VK_NUMPAD2", 0x62},
    {"VK_NUMPAD3", 0x63},
    {"VK_NUMPAD4", 0x64},
    {"VK_NUMPAD5", 0x65},
    {"VK_NUMPAD6", 0x66},
    {"VK_NUMPAD7", 0x67},
    {"VK_NUMPAD8", 0x68},
    {"VK_NUMPAD9", 0x69},
    {"VK_MULTIPLY", 0x6A},
    {"VK_ADD", 0x6B},
    {"VK_SEPARATOR", 0x6C},
    {"VK_SUBTRACT", 0x6D},
    {"VK_DECIMAL", 0x6E},
    {"VK_DIVIDE", 0x6F},
    {"VK_NUMLOCK", 0x90},
    {"VK_SCROLL", 0x91},
};

}  // namespace

// Matches the whole name with its case, so "idok" is not found. On false, value keeps what the
// caller had in it. A name that begins with VK_F and has at least one more character is settled by
// the function key branch and never reaches the table, so a table entry of that form would have no
// effect.
bool LookupConstant(const std::string& name, int64_t& value) {
  // VK_F1 .. VK_F24 are 0x70 .. 0x87.
  if (name.size() >= 5 && name.compare(0, 4, "VK_F") == 0) {
    int n = 0;
    for (size_t i = 4; i < name.size(); ++i) {
      // Testing n before the next digit is added keeps a long run of digits from overflowing:
      // "VK_F2400" reaches 240 after three digits and is refused at the fourth.
      if (name[i] < '0' || name[i] > '9' || n > 24) return false;
      n = n * 10 + (name[i] - '0');
    }
    // The first-digit test refuses spellings with a leading zero, such as "VK_F01". The range is
    // tested again because the loop does not check n after the last digit: "VK_F25" leaves it with
    // 25.
    if (name[4] == '0' || n < 1 || n > 24) return false;
    // The base is one below VK_F1 because n counts from 1: "VK_F10" gives 0x6F + 10 = 0x79.
    value = 0x6F + n;
    return true;
  }
  for (const Constant& c : kConstants)
    if (name == c.name) {
      value = c.value;
      return true;
    }
  // An unknown name is an ordinary result, left for the caller to deal with; no message is printed
  // here.
  return false;
}

}  // namespace rc
