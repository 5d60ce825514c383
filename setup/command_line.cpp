// The command line and the start-up script.
#include "command_line.h"

#include "file_ops.h"
#include "paths.h"
#include "root_dirs.h"
#include "script_file.h"
#include "script_state.h"
#include "setup_ids.h"
#include "text_resources.h"

static void ForgetScriptPath(void) {
  for (int i = 0; i < SCRIPT_PATH_SIZE; i++) ScriptPath[i] = 0;
}

int ProcessCommandLine(HWND owner, LPSTR line) {
  char szFirst[PATH_BUFFER];
  char szSecond[PATH_BUFFER] = "";
  LPSTR word = NULL;
  int words = 0;
  // Split at blanks in place; only the blank separates.
  for (LPSTR p = line; *p;) {
    if (*p == ' ') {
      *p++ = 0;
      continue;
    }
    if (words++ == 0) word = p;
    while (*p && *p != ' ') p++;
  }
  if (words == 0) return 0;
  if (words > 1) {
    szFirst[0] = 0;
    MessageBoxFmt(owner, IDS_TOOMANYPARAMS, szFirst, szSecond, 0, MB_OK);
    return 0;
  }
  // A name too long for a script path is refused as a file that does not
  // exist, rather than cut to the name of another file.
  char szPath[PATH_BUFFER];
  BOOL fits = lstrlen(word) < SCRIPT_PATH_SIZE && ResolvePath(szPath, word, ScriptDir);
  if (fits) {
    lstrcpy(ScriptPath, szPath);
    AnsiLower(ScriptPath);
  }
  if (!fits || !ScriptFileExists(ScriptPath)) {
    lstrcpyn(szFirst, fits ? ScriptPath : word, sizeof(szFirst));
    MessageBoxFmt(owner, IDS_NOSCRIPTFILE, szFirst, szSecond, 1, MB_OK);
    ForgetScriptPath();
    return 0;
  }
  if (!CheckScriptFile(owner, ScriptPath)) {
    ForgetScriptPath();
    return 0;
  }
  return 1;
}
