// LZ expansion: reading files compressed in the SZDD format as if they were
// plain files. A file without the SZDD header reads through unchanged.
//
// Handles: LZInit and LZOpenFile return the DOS file handle itself for a
// file that is not compressed, and a handle of LZ_TABLE_BIAS or more for a
// compressed one. LZRead, LZSeek and LZClose accept both kinds.
#pragma once
#include "win16/file.h"
#include "win16/types.h"

#define LZERROR_BADINHANDLE (-1)   // the source handle is not valid
#define LZERROR_BADOUTHANDLE (-2)  // the destination handle is not valid
#define LZERROR_READ (-3)          // the source is damaged or could not be read
#define LZERROR_WRITE (-4)         // the destination could not be written (disk full)
#define LZERROR_GLOBALLOC (-5)     // no memory (or no free LZ handle) for the buffers
#define LZERROR_GLOBLOCK (-6)      // the buffers could not be locked
#define LZERROR_BADVALUE (-7)      // a parameter is out of range
#define LZERROR_UNKNOWNALG (-8)    // compressed with an unknown method

#define LZ_TABLE_BIAS 400  // the first LZ handle
#define MAX_LZFILES 16     // compressed files open at the same time

// Opens a file with OpenFile. When opened for reading, the file goes
// through LZInit: the result is then an LZ handle for a compressed file.
// Other styles (writing, creating, OF_EXIST, OF_DELETE, OF_PARSE) return
// OpenFile's result. On failure a negative LZERROR value.
HFILE WINAPI LZOpenFile(LPCSTR lpszFile, OFSTRUCT* lpOf, UINT style);
// Reads the start of an open file. Not compressed: the same handle, with the
// file position at its start. Compressed: a new LZ handle that owns hfSrc
// (LZClose closes it). On failure a negative LZERROR value; hfSrc stays open.
HFILE WINAPI LZInit(HFILE hfSrc);
// Reads up to cb expanded bytes. The bytes read (0 at the end) or an LZERROR.
int WINAPI LZRead(HFILE hf, void* lpvBuf, int cb);
// Moves in the expanded data; origin 0 start, 1 current position, 2 end.
// The new position, or LZERROR_BADVALUE outside 0..expanded length.
LONG WINAPI LZSeek(HFILE hf, LONG lOffset, int nOrigin);
// Closes an LZ handle and its file, or a plain DOS handle.
void WINAPI LZClose(HFILE hf);
// Expands the rest of hfSource (an LZ handle, or a DOS handle of a file that
// may be compressed) into hfDest. The bytes written, or an LZERROR. Neither
// handle is closed.
LONG WINAPI LZCopy(HFILE hfSource, HFILE hfDest);
LONG WINAPI CopyLZFile(HFILE hfSource, HFILE hfDest);
// Copies lpszSource to lpszBuffer (which must hold as many characters); for
// a compressed file whose name ends in '_', that character is replaced by
// the one recorded in the header. TRUE, or a negative LZERROR value.
int WINAPI GetExpandedName(LPCSTR lpszSource, LPSTR lpszBuffer);
