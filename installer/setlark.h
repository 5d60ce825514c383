// Setlark's program-wide state and the routines its wizard steps share.
// Every step of the wizard works on the one InstallInfo record; the
// backdrop window drives the steps by posting itself the WZ_ commands.
#pragma once
#include <windows.h>

#define MAX_INSTALL_FILES 20

// The installer's one record, filled from SETLARK.INF by the INIT step and
// updated by the directory, space and group steps. Text fields are
// zero-terminated; the widths include the terminator.
typedef struct tagINSTALLINFO {
  char InfoPath[81];  // SourceDir joined with "SETLARK.INF"
  char AppName[40];
  char AppExecName[13];                   // 8.3 name of the application's program file
  char ProgramPath[81];                   // DestDir joined with AppExecName (after DIRS)
  char SourceDir[67];                     // where the compressed files lie
  char DestDir[67];                       // where the application is installed
  short NumSourceFiles;                   // 0 to MAX_INSTALL_FILES
  char FileNames[MAX_INSTALL_FILES][13];  // installed (8.3) names
  long FileSizes[MAX_INSTALL_FILES];      // installed (expanded) sizes
  long SpaceRequired;                     // bytes needed at the destination; 100 % of the copy
  BYTE PMoption;                          // IDC_PG_NONE, IDC_PG_EXISTING or IDC_PG_NEW
  char GroupName[31];
  char GroupPath[81];     // group file of a new group
  char GroupCaption[41];  // the icon's caption
  char ReadMeFile[13];    // read-me inside DestDir; empty: no read-me step
  WORD ReadMeCheckSum;    // expected Crc16 of the read-me file
  char SetupAssoc[6];     // extension to associate, without the dot
} INSTALLINFO;

extern INSTALLINFO InstallInfo;

// Wizard commands, posted by the backdrop to itself. WZ_FAIL carries the
// message number in lParam, WZ_PROGRESS the percentage in its low word.
#define WZ_INIT 101
#define WZ_INTRO 102
#define WZ_DIRS 103
#define WZ_SPACE 104
#define WZ_PROGGROUP 105
#define WZ_WHICHGROUP 106
#define WZ_NEWGROUP 107
#define WZ_MAKEDIR 108
#define WZ_COPY 109
#define WZ_PROGRESS 110
#define WZ_UPDATEPM 111
#define WZ_ASSOC 112
#define WZ_README 113
#define WZ_DONE 114
#define WZ_FAIL 116
#define WZ_UNINSTALL 117  // setlark --uninstall NAME: the removal instead of the wizard
#define WZ_LIST 118       // setlark --list: the installed applications

// Program-wide state (the wizard's start-up fills it).
extern HINSTANCE AppInstance;
extern HWND MainWindow;      // "MainWnd": the zero-size task-list window
extern HWND DisplayWindow;   // "DispWnd": the full-screen backdrop
extern WORD WindowsVersion;  // major * 256 + minor (3.10 gives 0x030A)
extern HBRUSH BackdropBrush;
extern HBRUSH FillBrush;  // the progress bar's fill
extern HBITMAP LogoBitmap;
extern COLORREF NoticeBkColor, TitleBkColor, NoticeTextColor;
extern RECT ProgressRect;     // the progress panel, in backdrop coordinates
extern WORD ProgressVisible;  // 1 while the COPY dialog is open

// Moves a dialog so that it is centred horizontally on the screen with its
// top 20 pixels below the vertically centred position, and repaints it.
void CentreDialog(HWND dialog);
// The texts of the wizard's panels, formatted whole: IDS_WELCOME with a
// 39-character name alone comes to 262 characters, more than the 255 of a
// message box's text.
#define PANEL_BUFFER 512
// Formats entry `number` with the two texts into `text` (PANEL_BUFFER bytes).
void FormatPanelText(LPSTR text, WORD number, LPCSTR first, LPCSTR second);

// CRC-16 with polynomial 0x1021, initial 0xFFFF, no reflection, no final
// XOR (CRC-16/CCITT-FALSE); a length of 0 gives 0xFFFF.
WORD Crc16(const BYTE FAR* data, WORD length);

// The constant that the information file's CheckSum adds to the sum of the
// CRCs of its values (shared with the tool that writes information files).
#define CHECKSUM_ADDEND 0x5E7A

// The installer's report of a failed disk operation: 0 try again, 1 access
// denied (give up), 2 any other failure (give up).
WORD ReportInstallDiskError(HWND owner, LPCSTR directory, LPCSTR file);

// The backdrop's progress panel (the COPY step shows it).
void DrawProgressPanel(HDC hdc, const RECT FAR* rect);
void DrawProgressBar(HDC hdc, const RECT FAR* rect, WORD percentage);
void EraseProgressPanel(HWND window, const RECT FAR* rect);

// The distribution the command line names ("setlark DIR"), a full DOS
// path of at most 79 characters; empty: the installer's own directory.
extern char CommandSource[80];

// The information file (SETLARK.INF in the distribution's directory).
// SourceDir := CommandSource, or without one the installer's own
// directory; InfoPath := SourceDir joined with "SETLARK.INF". 0 when that
// directory is longer than 66 characters (the record has no room for it;
// the file is then refused as faulty).
BOOL LocateInfoFile(INSTALLINFO FAR* info);
// 1 file or VersionNumber missing, 2 another version, 3 this version (1.02).
WORD CheckInfoVersion(LPCSTR path);
// Reads every key into `info`; 1 when the CheckSum holds and every value
// keeps the record's limits and safe forms, else 0 (the fields are filled
// either way).
BOOL ReadInstallInfo(INSTALLINFO FAR* info);
// Splits a file line ("NAME,SIZE") into entry `index`; 0 when the line has
// no comma, its name is not a plain 8.3 name or its size does not fit 32
// bits signed (the size is then 0).
BOOL ParseFileLine(LPCSTR text, INSTALLINFO FAR* info, int index);
// Whether `name` is a plain 8.3 file name: 1 to 8 characters, optionally a
// full stop and 1 to 3 more, none of them a drive, path or wildcard
// character or one that DOS forbids. These are the names a DOS drive
// stores; the rule is the program's own, as the layer's check is not part
// of its public headers, and a test holds the two to the same answers.
BOOL IsPlainFileName(LPCSTR name);
// AppExecName is a program's name, perhaps followed by a blank and its
// arguments: the length of the name.
int ProgramNameLength(LPCSTR execName);

// Directories and space.
// Interprets `text` against the current value of `field` (67 bytes) and
// stores the absolute result there: 1, or 0 when the text is rejected.
BOOL NormalizePath(LPCSTR text, LPSTR field);
// Enters or makes every level of `path`; 0 when a level can be neither.
BOOL MakeDirectoryPath(LPCSTR path);
// The question of an unreachable source (IDS_NOSOURCE) for the MAKEDIR panel
// `hDlg`, into `text` (PANEL_BUFFER bytes): the source is shortened to the
// same width as the destination in the panel's own texts.
void FormatSourceQuestion(HWND hDlg, LPSTR text);
// Queries the destination drive's free space into *available and computes
// InstallInfo.SpaceRequired; 1 when the space is enough, 0 when it is not
// or the query was given up.
BOOL ComputeSpace(HWND owner, long FAR* available);
// `value` in decimal with a comma before every group of three digits.
void FormatThousands(long value, LPSTR buffer, int size);
// 1 once MAKEDIR found the destination missing; never cleared.
extern WORD DestMissing;
// 1 once MAKEDIR gave up making the destination.
extern WORD DestNotMade;

// How the run went: the program's exit status.
#define RUN_DONE 0        // the success message, and every step was done
#define RUN_STEPFAILED 1  // the success message, but a step failed on its own
#define RUN_NOTDONE 2     // ended without installing, or "not completed"
extern WORD RunStatus;    // RUN_NOTDONE until the run ends otherwise
// Set by a step that failed on its own while the installation went on (no
// Program Manager answered or it refused a command, the association could
// not be written, the read-me could not be shown).
extern WORD StepFailed;

// Ends the run with `status`: entry `number`, formatted with the two texts,
// is shown (unless `show` is FALSE) and goes to the debugging output with
// the status; then the main window goes.
void EndRun(HWND hwnd, WORD status, WORD number, LPCSTR first, LPCSTR second, BOOL show = TRUE);

// The backdrop.
LRESULT CALLBACK MAINWNDPROC(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DISPLAYWNDPROC(HWND, UINT, WPARAM, LPARAM);
// Runs the dialog `name` modally, owned by `owner`, with `param` as its
// creation parameter; returns its result.
int RunWizardDialog(HWND owner, LPCSTR name, DLGPROC proc, LPARAM param);

// The COPY step. CopyInstallFile copies file `index` of InstallInfo from
// its underscore name in SourceDir to DestDir, expanding it into a work file
// that takes the listed name once it is whole and stamped, adds the bytes
// written to *bytes and reports progress to the backdrop: 1 copied and
// stamped, 0 failed (the user has been told; an earlier version of the file
// is as it was). A file whose expanded size is not the one the information
// file lists is damaged and fails. CopyFileTime gives `dest` the source's
// DOS date and time: 1 done, 0 gave up.
WORD CopyInstallFile(HWND owner, int index, LONG FAR* bytes);
WORD CopyFileTime(HWND owner, LPCSTR source, LPCSTR dest, LPCSTR compressed);

// One conversation with Program Manager: the server that answered, and
// whether the initiate is still being sent (its answers arrive inside it).
typedef struct tagPMCONV {
  HWND server;
  BOOL initiating;
} PMCONV;
// Sends the initiate for service and topic PROGMAN to every top-level
// window; the answer arrives (as WM_DDE_ACK) during the send.
void InitiateProgman(HWND hDlg, PMCONV* conv);
// An acknowledgement of the initiate: the first server to answer is kept,
// any other is let go at once. Returns FALSE for the acknowledgement of a
// later message, which the caller handles.
BOOL OnInitiateAck(HWND hDlg, PMCONV* conv, WPARAM wParam, LPARAM lParam);
void TerminateProgman(HWND hDlg, PMCONV* conv);
// Posts `server` one command built from `parts`, whose odd-numbered
// entries are arguments (quoted where they hold the syntax of a command);
// the block is sized for the command.
void PostProgmanCommand(HWND server, HWND hDlg, LPCSTR const* parts, int count);
// The file of Program Manager's group `name` (PROGMAN.INI's list), into
// `file` (PATH_BUFFER bytes); 0 when there is no such group.
BOOL FindGroupFile(LPCSTR name, LPSTR file);

// The registration database through SHELL.DLL, loaded at run time: 0 when
// the library or one of its functions is missing. CloseShellRegistry
// releases the library.
typedef LONG(WINAPI* REGCREATEKEYPROC)(HKEY, LPCSTR, HKEY FAR*);
typedef LONG(WINAPI* REGSETVALUEPROC)(HKEY, LPCSTR, DWORD, LPCSTR, DWORD);
typedef LONG(WINAPI* REGQUERYVALUEPROC)(HKEY, LPCSTR, LPSTR, LONG FAR*);
typedef LONG(WINAPI* REGDELETEKEYPROC)(HKEY, LPCSTR);
typedef LONG(WINAPI* REGCLOSEKEYPROC)(HKEY);
typedef struct tagSHELLREGISTRY {
  HINSTANCE library;
  REGCREATEKEYPROC createKey;
  REGSETVALUEPROC setValue;
  REGQUERYVALUEPROC queryValue;
  REGDELETEKEYPROC deleteKey;
  REGCLOSEKEYPROC closeKey;
} SHELLREGISTRY;
BOOL OpenShellRegistry(SHELLREGISTRY FAR* reg);
void CloseShellRegistry(SHELLREGISTRY FAR* reg);

// The install record: what an installation put where, one profile file
// per application in the Windows directory (see record.cpp). Each step
// notes its work as it is done, so that a cancelled or failed installation
// can be removed too.
extern char RecordPath[];           // the record of this run, once begun (PATH_BUFFER bytes)
void RecordDirectory(LPCSTR path);  // a directory level MAKEDIR made
void RecordFile(int index);         // file `index` is whole at DestDir
void RecordGroup(void);             // before Program Manager's commands
void RecordLaunchers(void);         // after them
void RecordAssociation(void);       // before the association is written
void RecordHostAssociation(void);   // after it was written
void RecordComplete(void);          // the installation succeeded
// The record of the application `name` into `path` (PATH_BUFFER bytes).
BOOL FindRecord(LPCSTR name, LPSTR path);
// The caption of the application's own item and of its "Uninstall" item.
void ItemCaption(LPSTR caption, int size);
void UninstallCaption(LPSTR caption, int size);

// setlark --uninstall NAME and setlark --list (uninstall.cpp).
extern char UninstallName[40];  // NAME; empty: not an uninstall
extern WORD ListRecords;        // 1 for --list
// Takes "--uninstall NAME" or "--list" from the command line: 1 when it
// held one of them (then it names no distribution).
BOOL TakeProgramOption(LPCSTR cmdLine);
// The command the run starts with: WZ_INIT, WZ_UNINSTALL or WZ_LIST.
WORD StartCommand(void);
void StepUninstall(HWND hwnd);
void StepList(HWND hwnd);
BOOL CALLBACK UNINSTALLDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK UNGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);

// The ASSOC step's work: the registration database (Windows 3.10 and later)
// and WIN.INI's [Extensions] line. 1 done, 0 failed.
WORD RegisterAssociation(void);

// The README step: shows DestDir's read-me in `view` when its CRC is
// ReadMeCheckSum. README_SHOWN, README_MISSING (not accessible),
// README_CHANGED (changed, damaged or of 65536 bytes or more) or
// README_NOMEMORY.
WORD ReadReadMe(HWND dialog, HWND view);
// The read-me view's window procedure: a read-only text without caret or
// selection, scrolled by the arrow keys.
LRESULT CALLBACK SUBEDITWNDPROC(HWND, UINT, WPARAM, LPARAM);
// The text the wizard shows when the read-me does not fit in memory.
#define README_NO_MEMORY "Not enough memory to display the information file."

// Dialog procedures of the wizard's steps, one per template.
BOOL CALLBACK INITDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK INTRODLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK MSGDLGPROC(HWND, UINT, WPARAM, LPARAM);
// A note for the Msg panel's IDC_WZ_NOTE (PANEL_BUFFER bytes, empty for
// none): below the part of the panel that shows, so only the console
// prints it.
extern char MessageNote[];
BOOL CALLBACK QUERYDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK DIRSDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK MAKEDIRDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK SPACEDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK COPYDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK PROGGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK WHICHGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK NEWGROUPDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK UPDATEPMDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK ASSOCDLGPROC(HWND, UINT, WPARAM, LPARAM);
BOOL CALLBACK READMEDLGPROC(HWND, UINT, WPARAM, LPARAM);
