// Setlark's resource numbers: string-table entries, dialog control
// identifiers and commands. The strings' numbers are fixed: other tools and
// translations refer to them.
#pragma once

// Disk errors (the installer's one report of a failed disk operation).
#define IDS_NOFILE 1         // "Setlark cannot find the essential file\r%s on drive %s."
#define IDS_NODIR 3          // "Cannot find directory\r%s."
#define IDS_TOOMANYOPEN 4    // "Cannot continue: too many files open."
#define IDS_NODRIVE 5        // "Cannot find drive %s"
#define IDS_WRITEPROTECT 6   // "The disk in drive %s is write protected. ..."
#define IDS_NODISK 7         // "No disk in drive %s\rInsert disk and try again."
#define IDS_NOACCESSDRIVE 8  // "Unable to access drive %s"
#define IDS_SHARING 9        // "Sharing violation on drive %s"
#define IDS_NOMAKEDIR 10     // "Unable to create directory on drive %s"
#define IDS_ACCESSDENIED 12  // "Access denied to file %s in directory\r%s."

// The wizard: start-up, the information file, directories and space.
#define IDS_TASKCAPTION 16     // "Setlark of %s"
#define IDS_NOTICE 17          // the backdrop's notice line
#define IDS_TITLE 18           // "%s INSTALLATION"
#define IDS_INFOFILE 19        // "SETLARK.INF"
#define IDS_INFOMISSING 20     // "The essential information file\r%s is missing. ..."
#define IDS_INFOVERSION 21     // "The information file %s is for another version ..."
#define IDS_INFOFAULT 22       // "There is a fault in the information\rfile %s. ..."
#define IDS_SPACEENOUGH 23     // "\rThere is enough disk space to install %s."
#define IDS_NOCREATEDEST 24    // "Setlark is unable to create the destination directory ..."
#define IDS_DESTEXISTS 25      // "Your selected destination directory\r%s\ralready exists. ..."
#define IDS_DESTMISSING 26     // "Your selected destination directory\r%s\rdoes not exist. ..."
#define IDS_SPACEREQUIRED 28   // "Space required:"
#define IDS_SPACEAVAILABLE 29  // "Space available:"
#define IDS_SPACESHORT 31      // "There is not enough space to install %s. ..."
#define IDS_INSTALLED 32       // "Setlark has successfully installed %s. ..."
#define IDS_NOTSETUP 33        // "Your application is not properly set up. ..."
#define IDS_NOTCOMPLETE 34     // "Setlark has not completed installing %s. ..."
#define IDS_NOSOURCE 36        // "Setlark is unable to access the source you have specified ..."
#define IDS_WELCOME 37         // "Welcome to Setlark. ..."
#define IDS_DIRBADCHAR 44      // "The directory %s cannot be made: DOS does not allow %s in a name."
#define IDS_DIRBADNAME 45      // "The directory %s cannot be made: %s is not a DOS name ..."
#define IDS_ABLANK 46          // "a blank": what DOS does not allow, in IDS_DIRBADCHAR
#define IDS_ACONTROL 47        // "a control character"
#define IDS_DESTHOST 48        // "%s is the host directory %s.": a failure's note on the console

// Controls and commands of the wizard's panels.
#define IDC_WZ_TEXT 201      // the text of Intro, Msg and Query
#define IDC_WZ_NOTE 202      // Msg: a note below what the panel shows (MessageNote)
#define IDC_DIRS_SOURCE 201  // Dirs: the source directory
#define IDC_DIRS_DEST 202    // Dirs: the destination directory
#define IDC_MD_TEXT 202      // MakeDir: the question or the report
#define IDC_MD_YES 204
#define IDC_MD_NO 205
#define MAKEDIR_STOP 206  // MakeDir's result when the user stops at the source question
#define IDC_SP_TEXT 202   // Space: the heading
#define IDC_SP_REQLABEL 203
#define IDC_SP_AVAILLABEL 204
#define IDC_SP_REQUIRED 205
#define IDC_SP_AVAILABLE 206
#define IDC_SP_RESULT 207
#define IDM_WZ_START 201   // posted by a panel's timer: start the panel's work
#define IDM_MD_CREATE 203  // MakeDir: create the destination

// The later steps: copying, Program Manager, association and read-me.
#define IDS_NOPROGMAN 27          // "Setlark is unable to communicate with Program Manager ..."
#define IDS_COPYING 35            // "Setlark is copying files ..."
#define IDS_READMEMISSING 38      // "Setlark is unable to access the information file %s. ..."
#define IDS_READMECORRUPT 39      // "Setlark is unable to display the information file %s ..."
#define IDS_EXTENSIONS 40         // "Extensions": the WIN.INI section of associations
#define IDS_ASSOCOFFER 41         // "It is possible to set up an association in File Manager, ..."
#define IDS_ASSOCQUESTION 42      // "Do you want Setlark to set up this association for you?"
#define IDS_ASSOCFAILED 43        // "An error has occurred in setting the association. ..."
#define IDS_GROUPFILEDIR 80       // "The group file %s is not in the Windows directory %s. ..."
#define IDS_GROUPFILENAME 81      // "%s cannot be a group file. ..."
#define IDS_GROUPFILEPROPOSED 82  // "The group file %s that the information file proposes ..."
#define IDS_GROUPREFUSED 83       // "Program Manager did not set up the group %s with the icon for %s. ..."
// Expansion errors: LZRead's error n (-1 to -8) shows string IDS_LZERRORBASE - n.
#define IDS_LZERRORBASE 63
#define IDS_LZCORRUPT 66     // "The file %s has become corrupted. ...": names the source
#define IDS_LZNOROOM 67      // "There is not enough room to copy the file %s."
#define IDS_LZINITFAILED 69  // "An error has occurred while decompressing the file %s\r."

// Controls and commands of the later steps' panels.
#define IDM_STEP_START 202   // posted by a panel to itself: start its work
#define IDM_PM_INITIATE 201  // WhichGroup, UpdatePM: open the conversation
#define IDC_PG_NONE 201      // ProgGroup: the three choices (PMoption holds one)
#define IDC_PG_EXISTING 202
#define IDC_PG_NEW 203
#define IDC_WG_LIST 203  // WhichGroup: the group list
#define IDC_NG_NAME 201  // NewGroup: the group's name and file
#define IDC_NG_PATH 202
#define IDC_AS_OFFER 201  // Assoc: the offer and the question
#define IDC_AS_QUESTION 202
#define IDC_AS_NO 203
#define IDC_RM_VIEW 201  // ReadMe: the text view
#define IDC_CP_FILE 203  // Copy: the file being copied and the percentage
#define IDC_CP_PERCENT 204
#define COPY_STOPPED 100  // Copy's result when the host asked the program to end

// setlark --uninstall and --list (setlark_uninstall.rc). Uninstall and
// UnGroup show their text in IDC_WZ_TEXT.
#define IDS_UNTITLE 120       // "%s REMOVAL"
#define IDS_UNITEM 121        // "Uninstall %s": the group's item that removes the application
#define IDS_UNNORECORD 122    // "Setlark has no record of installing %s. ..."
#define IDS_UNNONAME 123      // "Please name the application to remove. ..."
#define IDS_UNDAMAGED 124     // "The install record %s is damaged or names %s, ..."
#define IDS_UNASK 125         // "Setlark will remove %s:\r\r%s..."
#define IDS_UNFILES 126       // "- the %d files it installed in %s"
#define IDS_UNDIRS 127        // "- the directories it created"
#define IDS_UNITEMS 128       // "- its icons in the Program Manager group %s"
#define IDS_UNGROUP 129       // "- the group %s it created, once it is empty"
#define IDS_UNASSOC 130       // "- the association of .%s files, if still its own"
#define IDS_UNHOST 131        // "- its entries in the host's menu and file types"
#define IDS_UNCANCELLED 132   // "Setlark has not removed %s."
#define IDS_UNDONE 133        // "Setlark has removed %s."
#define IDS_UNKEPT 134        // "Setlark has removed %s, except:\r\r%s"
#define IDS_UNCHANGED 135     // "%s, changed since it was installed"
#define IDS_UNNOTEMPTY 136    // "%s, which is not empty"
#define IDS_UNNOTREMOVED 137  // "%s, which could not be removed"
#define IDS_UNNOPM 138        // "the icons in %s (Program Manager did not answer)"
#define IDS_UNREMOVING 139    // "Setlark is removing the icons of %s ..."
#define IDS_UNLIST 140        // "Applications installed by Setlark:\r\r%s"
#define IDS_UNLISTNONE 141    // "Setlark has installed no application."
#define IDS_UNLISTENTRY 142   // "%s in %s"
#define IDS_UNLISTPART 143    // "%s in %s (not completed)"
#define IDS_UNMORE 144        // "and %d more": what the summary has no room for
#define MAX_KEPT_SHOWN 3      // the kept parts the summary names one by one

// Results of the panels beyond OK (1) and Cancel (2).
#define INIT_MISSING 97     // Init: no information file, or no VersionNumber in it
#define INIT_VERSION 98     // Init: a file of another version
#define INIT_FAULT 99       // Init: a fault (CheckSum, limits, safe forms)
#define COPY_FAILED 99      // Copy: a file failed (the user has been told)
#define ASSOC_FAILED 99     // Assoc: the association could not be written
#define README_SHOWN 96     // ReadMe: the file is shown
#define README_MISSING 97   // ReadMe: the file cannot be read
#define README_CHANGED 98   // ReadMe: changed, damaged, or 64 KB or more
#define README_NOMEMORY 99  // ReadMe: no memory to show it
