#pragma once
// The two windows as laid out at design time, with the texts they show.
#include <string_view>

#include "platform/dialogs.h"
#include "platform/window.h"

namespace vardigo::ui {

// Control ids start above IDOK/IDCANCEL, which Enter and Esc send: those
// press a form's default and cancel buttons, never a control by its id.
// Each beside the caption it shows at start-up.
namespace form1 {
enum : int {
  Location = 101,  // the chosen folder (read-only text box)
  Command4,        // "Change Location"
  Label1,          // "Interval to Scan (seconds):"
  scaninterval,    // the interval, "10"
  Label2,          // "Disclaimer" (a link)
  Command2,        // "Start Checking!" / "Stop Checking!"
  Command3,        // "List of Events"
  Command1,        // "Minimize into the System Tray"
};
}  // namespace form1

namespace form2 {
enum : int {
  Label1 = 201,  // "List of Malicious or Potentially Malicious Events:"
  List,          // the event list
  Command2,      // "Clear Events Listing"
  Command1,      // "Close"
};
}  // namespace form2

extern const platform::FormSpec kForm1Spec;
extern const platform::FormSpec kForm2Spec;
extern const platform::ChooserSettings kDialogSettings;

namespace text {
inline constexpr std::string_view kStart = "Start Checking!";
inline constexpr std::string_view kEventsHeading =
    "List of Malicious or Potentially Malicious Events:";
inline constexpr std::string_view kStop = "Stop Checking!";
inline constexpr std::string_view kAttackTitle = "Possible attack on Ad-aware detected";
inline constexpr std::string_view kDeletionTitle = "Ad-aware file deleted!";
inline constexpr std::string_view kNotANumber = "Scan time interval must be a number only!";
inline constexpr std::string_view kTooSmall = "Scan time interval must be at least 1 second!";
inline constexpr std::string_view kCancelled = "You Pressed Cancel!";
inline constexpr std::string_view kChooserError = "An error has occured.";
inline constexpr std::string_view kDisclaimerTitle = "Disclaimer";
inline constexpr std::string_view kDisclaimer =
    "This program is provided as-is, with no warranties expressed or implied. "
    "While every effort has been made to ensure this program runs as "
    "intended, the creator and distributors of this application will not be "
    "held responsible if it causes problems.";
// Followed by Windows' own message.
inline constexpr std::string_view kWindowRefused = "Vardigo window cannot be created: ";
inline constexpr std::string_view kListRefused = "Vardigo event list cannot be created: ";
inline constexpr std::string_view kTimerRefused = "Vardigo timer cannot be set: ";
inline constexpr std::string_view kStoppedTitle = "Vardigo stopped...";
inline constexpr std::string_view kStopped =
    "Vardigo has stopped because one or more Ad-Aware files have been "
    "deleted. It is recommended that you reinstall Ad-Aware to remove "
    "whatever deleted them!";
}  // namespace text

}  // namespace vardigo::ui
