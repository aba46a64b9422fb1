/*
 * Constant data that fixes both windows and the file chooser: each table gives a form's controls
 * with their ids, places and opening captions, and the form's spec takes in its table. Form1 later
 * reads and changes those controls by the same ids.
 */
#include "ui/layout.h"

namespace vardigo::ui {

namespace {
using platform::ControlKind;
using platform::ControlSpec;

// Command2 must open with text::kStart itself: StartStop compares the caption with kStart and
// kStop to choose its branch, and any other wording would make a click do nothing. The "10" is
// parsed afresh at Start and at each tick.
constexpr ControlSpec kForm1Controls[] = {
    {form1::Location, ControlKind::TextBox, 120, 120, 4335, 375, "", false, true, "Location"},
    {form1::Command4, ControlKind::Button, 4560, 120, 975, 495, "Change Location"},
    {form1::Label1, ControlKind::Label, 120, 600, 2055, 255, "Interval to Scan (seconds):"},
    {form1::scaninterval, ControlKind::TextBox, 2400, 600, 735, 375, "10"},
    {form1::Label2, ControlKind::Label, 4560, 720, 975, 255, "Disclaimer", true},
    {form1::Command2, ControlKind::Button, 120, 1200, 1815, 495, text::kStart},
    {form1::Command3, ControlKind::Button, 2160, 1320, 1335, 255, "List of Events"},
    {form1::Command1, ControlKind::Button, 3720, 1200, 1815, 495, "Minimize into the System Tray"},
};

constexpr ControlSpec kForm2Controls[] = {
    {form2::Label1, ControlKind::Label, 120, 120, 3495, 255, text::kEventsHeading},
    {form2::List, ControlKind::ListBox, 120, 480, 7215, 2595, "", false, false,
     text::kEventsHeading},
    {form2::Command2, ControlKind::Button, 240, 3240, 2655, 375, "Clear Events Listing"},
    {form2::Command1, ControlKind::Button, 4560, 3240, 2655, 375, "Close"},
};
}  // namespace

// The extern declarations in the header give these const objects external linkage; without that
// include they would be local to this file.
const platform::FormSpec kForm1Spec{"Vardigo", 5625, 1800, false, kForm1Controls, true};
// "Close" is both the default and the cancel button.
const platform::FormSpec kForm2Spec{
    "List of Events", 7575, 3750, true, kForm2Controls, false, form2::Command1, form2::Command1};

const platform::ChooserSettings kDialogSettings{
    "Select Ad-Aware Main Application",
    "Ad-aware.exe",
    "Ad-Aware Executable | Ad-aware.exe",
    "C:\\Program Files",
};

}  // namespace vardigo::ui
