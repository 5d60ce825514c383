// The layer's own window classes, each registered the first time a program
// names it. The table refers to every registrar, so the controls' code is
// part of every program that links the layer.
#include <windows.h>

#include "window_internal.h"

namespace w16::user {

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterScrollBarClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterDialogClass();

const BuiltinClass* BuiltinClasses() {
  static const BuiltinClass kClasses[] = {
      {"BUTTON", RegisterButtonClass},
      {"STATIC", RegisterStaticClass},
      {"SCROLLBAR", RegisterScrollBarClass},
      {"EDIT", RegisterEditClass},
      {"LISTBOX", RegisterListBoxClass},
      {"#32770", RegisterDialogClass},
      {nullptr, nullptr},
  };
  return kClasses;
}

}  // namespace w16::user
