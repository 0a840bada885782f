/*
 * Holds the program's pop-up menus as constant tables, which main installs before the program
 * starts.
 */
#include "counter/credits/menus.h"

#include <array>

#include "frame/printer_menus.h"

namespace credits {
namespace {

using frame::MenuDef;
using frame::MenuItem;

constexpr char kFinishHelp[] =
    "When printing complete finish this printout to start another Delivery Docket";
constexpr char kRedoHelp[] = "Reprint This Printout Complete";

// PickScreen::Run compares the chosen text with the first label, spaces included, so a change here
// must be made there too.
constexpr MenuItem kPickItems[] = {
    {21, 31, " Credit Item Back  ",
     "Credit Back & Cancel line, Go back into Stock so they won't be Invoiced"},
    {22, 31, "  Finish & Quit    ",
     "Finish This Stock Return, Move to accept this Stock Return or Quit"},
};

// The main menu shows the finish menu's help texts.
constexpr MenuItem kMainItems[] = {
    {19, 29, "Docket Number          ", kFinishHelp},
    {20, 29, "Credit Amt to Customer ", kRedoHelp},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Stock Return on the Local Printer",
    .network1 = "Print this Stock Return to a Network Printer (LPT2)",
    .network2 = "Print this Stock Return to a Network Printer (LPT3)",
    .finish = kFinishHelp,
    .redo = kRedoHelp,
});

// Each box lies one row and one column outside its items: the 19 characters from column 31 end at
// 49, inside the right edge at 50.
constexpr std::array kMenus = {
    MenuDef{kPickMenu, kPickItems, {20, 30, 23, 50}},
    MenuDef{kMainMenu, kMainItems, {18, 28, 21, 52}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable CreditsMenus() { return kMenus; }

}  // namespace credits
