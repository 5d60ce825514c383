// Script files: one setup of Tandrel in a profile file with the section
// [Tavrin] and ten keys, read and written one key at a time.
#pragma once
#include <windows.h>

#include "file_table.h"

// The version this program writes and expects: 1.30.
#define SCRIPT_VERSION 0x011E
// What a mask-list value may hold when it is read back: twenty-one masks of
// twelve characters with their commas, so that twenty masks of the longest
// kind read back whole and a twenty-first is seen and refused.
#define MASK_LIST_READ ((MAX_MASKS + 1) * MASK_SIZE + 1)
// What SaveScript writes at most for one list: twenty masks of twelve
// characters and their nineteen commas, 259 characters.
#define MASK_LIST_WRITE (MAX_MASKS * MASK_SIZE)

// Reads only the Version key of the file at `path` and decides whether it
// may be loaded: 1 to go on, 0 to refuse (after IDS_NOTSCRIPT, or a No to the
// question IDS_OLDERSCRIPT or IDS_NEWERSCRIPT about a file of another
// version). Changes nothing.
int CheckScriptFile(HWND owner, LPCSTR path);
// Reads the nine setting keys of ScriptPath into Setup, with ScriptDir as
// the default of a missing root. 0 when a mask list fails; the values read
// before the failure stay in Setup and the failed list keeps its content.
int LoadScript(HWND owner);
// Replaces mask list `list` (0 include, 1 exclude) of Setup and its count
// with the masks of `text` (separated by commas, upper-cased, each checked
// with ValidateFileName). An empty text leaves the list as it is. 0 after
// the message of an invalid mask or of a twenty-first one; the list is then
// unchanged.
int ParseMaskList(HWND owner, LPCSTR text, WORD list);
// Writes a setup to the section [Tavrin] of the file at `path`, key by key
// in the order Version, the five options, RecDir1, RecDir2, IncludeMasks,
// ExcludeMasks. Other sections and keys of the file are kept. FALSE when a
// key could not be written (a read-only file, a full disk): the file is then
// left as it was before that key.
BOOL SaveScript(LPCSTR path, const WORD FAR* options, LPCSTR root1, LPCSTR root2, short includeCount,
                short excludeCount, const char (*includeMasks)[MASK_SIZE], const char (*excludeMasks)[MASK_SIZE]);
// SaveScript of Setup's fields.
BOOL SaveSetup(LPCSTR path);
// After a failed save of the script `path`: the disk error's message (a
// read-only file is "Access denied to file ... in directory ...").
void ReportSaveFailure(HWND owner, LPCSTR path);
// 1 when `name` is a DOS 8.3 file name or mask (wildcards allowed), 0 after
// exactly one message saying what is wrong.
int ValidateFileName(HWND owner, LPCSTR name);

// The number at the front of a text: blanks skipped, an optional sign, the
// decimal digits up to the first other character (0 without digits), kept
// to its low 16 bits.
short ReadScriptNumber(LPCSTR text);
// The version number (major << 8 | minor) of a Version value; *major gets
// the major part.
WORD ReadScriptVersion(LPCSTR text, short FAR* major);
