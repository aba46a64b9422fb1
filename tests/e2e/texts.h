#pragma once
// What Vardigo.exe shows, written out once for every Win32 driver and never
// read from the program's own tables: a typo on either side turns a test
// red. The program's own typos are kept ("It is recommend you").
#include <string>

namespace e2e::text {

// The main window's title, and the title of a box given none.
inline const std::wstring kAppTitle = L"Vardigo";

// Captions at start-up, by control (ui/layout.h names).
inline const std::wstring kChangeLocation = L"Change Location";             // form1::Command4
inline const std::wstring kIntervalLabel = L"Interval to Scan (seconds):";  // form1::Label1
inline const std::wstring kInterval = L"10";                                // form1::scaninterval
inline const std::wstring kDisclaimerLink = L"Disclaimer";                  // form1::Label2
inline const std::wstring kStart = L"Start Checking!";                      // form1::Command2
inline const std::wstring kStop = L"Stop Checking!";                        // form1::Command2
inline const std::wstring kListOfEvents = L"List of Events";                // form1::Command3
inline const std::wstring kMinimize = L"Minimize into the System Tray";     // form1::Command1

inline const std::wstring kEventsTitle = L"List of Events";
inline const std::wstring kEventsLabel =
    L"List of Malicious or Potentially Malicious Events:";         // form2::Label1
inline const std::wstring kClearEvents = L"Clear Events Listing";  // form2::Command2
inline const std::wstring kClose = L"Close";                       // form2::Command1

// The file chooser.
inline const std::wstring kChooserTitle = L"Select Ad-Aware Main Application";
inline const std::wstring kChooserFileName = L"Ad-aware.exe";

// Message boxes: titles, then texts.
inline const std::wstring kAttackTitle = L"Possible attack on Ad-aware detected";
inline const std::wstring kDeletionTitle = L"Ad-aware file deleted!";
inline const std::wstring kDisclaimerTitle = L"Disclaimer";
inline const std::wstring kStoppedTitle = L"Vardigo stopped...";

inline const std::wstring kCancelled = L"You Pressed Cancel!";
inline const std::wstring kNotANumber = L"Scan time interval must be a number only!";
inline const std::wstring kTooSmall = L"Scan time interval must be at least 1 second!";
inline const std::wstring kDisclaimer =
    L"This program is provided as-is, with no warranties expressed or implied. While every "
    L"effort has been made to ensure this program runs as intended, the creator and "
    L"distributors of this application will not be held responsible if it causes problems.";
inline const std::wstring kStopped =
    L"Vardigo has stopped because one or more Ad-Aware files have been deleted. It is "
    L"recommended that you reinstall Ad-Aware to remove whatever deleted them!";

// The notification icon's tooltip is " N1-Vardigo-N2 ", N1 and N2 numbers.
inline const std::wstring kTipMiddle = L"-Vardigo-";

// The alerts of one watched file.
struct FileAlerts {
  std::wstring deletion;
  std::wstring size;
  std::wstring creation;
  std::wstring modified;
  std::wstring readOnlyRemoved;
  std::wstring readOnlyAdded;
  std::wstring compressed;
  std::wstring decompressed;
  std::wstring archiveAdded;
  std::wstring archiveRemoved;
  std::wstring cannotCheck;  // Windows' reason follows
};

inline const FileAlerts kProgram{
    L"Ad-aware.exe main program file deleted! It is recommend you reinstall Ad-Aware "
    L"immediately to remove whatever got rid of this file!",
    L"Ad-Aware.exe program file size has changed!",
    L"Ad-Aware.exe program file creation date has changed!",
    L"Ad-aware.exe program file modified date has changed!",
    L"Ad-aware.exe program file read-only tag has been removed!",
    L"Ad-aware.exe program file read-only tag has been added!",
    L"Ad-aware.exe program file has become compressed!",
    L"Ad-aware.exe program file has become de-compressed!",
    L"Ad-aware.exe program file archive tag has been added!",
    L"Ad-aware program file archive tag has been removed!",
    L"Ad-aware.exe program file cannot be checked: ",
};

inline const FileAlerts kReference{
    L"Ad-aware reference file deleted! It is recommended you reinstall Ad-Aware immediately "
    L"to remove whatever deleted this file!",
    L"Ad-Aware reference file size has changed!",
    L"Ad-Aware reference file creation date has changed!",
    L"Ad-aware reference file modified date has changed!",
    L"Ad-aware reference file read-only tag has been removed!",
    L"Ad-aware reference file read-only tag has been added!",
    L"Ad-aware reference file has become compressed!",
    L"Ad-aware reference file has become de-compressed!",
    L"Ad-aware reference file archive tag has been added!",
    L"Ad-aware reference file archive tag has been removed!",
    L"Ad-aware reference file cannot be checked: ",
};

}  // namespace e2e::text
