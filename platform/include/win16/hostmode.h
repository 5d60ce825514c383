// Host permission bits: an extension of the DOS services for programs that
// copy files.
//
// A DOS file has no owner, group and other permission bits, so a file that a
// program creates gets the host's default mode (read and write for its
// owner, read for everybody else under the usual umask). A program that
// makes a copy of a file calls this so that the copy is as private, or as
// executable, as the file it was copied from. Nothing copies modes on its
// own: a file a program merely reads and another it writes (an installer
// expanding a compressed file) stay unrelated.
#pragma once

// Gives the file open as hTarget the host permission bits of the file open
// as hSource: read, write and execute for owner, group and other (never the
// set-id or sticky bits). Read-only set on the target afterwards takes its
// write bits away as usual. Where the target's file system cannot keep the
// bits, or the drive has none (the memory file system of tests), nothing
// changes and the call still succeeds. Returns 0, or 6 for a handle that is
// not open.
unsigned _dos_copyhostmode(int hSource, int hTarget);
