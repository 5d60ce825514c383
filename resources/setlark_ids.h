// Setlark's resource numbers: string-table entries, dialog control
// identifiers and commands. The strings' numbers are fixed: other tools and
// translations refer to them.
#pragma once

// Disk errors (the installer's one report of a failed disk operation).
#define IDS_NOFILE 1          // "Setlark cannot find the essential file\r%s on drive %s."
#define IDS_NODIR 3           // "Cannot find directory\r%s."
#define IDS_TOOMANYOPEN 4     // "Cannot continue: too many files open."
#define IDS_NODRIVE 5         // "Cannot find drive %s"
#define IDS_WRITEPROTECT 6    // "The disk in drive %s is write protected. ..."
#define IDS_NODISK 7          // "No disk in drive %s\rInsert disk and try again."
#define IDS_NOACCESSDRIVE 8   // "Unable to access drive %s"
#define IDS_SHARING 9         // "Sharing violation on drive %s"
#define IDS_NOMAKEDIR 10      // "Unable to create directory on drive %s"
#define IDS_ACCESSDENIED 12   // "Access denied to file %s in directory\r%s."

// The wizard: start-up, the information file, directories and space.

// The later steps: copying, Program Manager, association and read-me.

