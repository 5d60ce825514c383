// What the modules above USER hook into it. USER calls up only through
// these; the start-up code (w16::InstallModules) has each module register.
#pragma once

namespace w16::user {

// Runs when WM_DDE_INITIATE is broadcast, before the top-level windows get
// it: a server that comes into being when first looked for (the layer's
// Program Manager) registers here. One hook per process; null removes it.
using DdeInitiateHook = void (*)();
void SetDdeInitiateHook(DdeInitiateHook hook);

}  // namespace w16::user
