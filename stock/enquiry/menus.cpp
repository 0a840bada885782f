/*
 * Supplies the table of two pop-up menus, alike in place and help texts and differing in the first
 * label, which main installs before the program runs.
 */
#include "stock/enquiry/menus.h"

namespace enquiry {
namespace {

using frame::MenuDef;
using frame::MenuItem;

constexpr char kTakeBackHelp[] = "Take this Part Back to Invoice or Quote Section";
constexpr char kReturnHelp[] = "Return to Search for a Different Part";

// Labels are padded to 19 characters, filling columns 31 to 49 inside the box.
constexpr MenuItem kPartItems[] = {
    {17, 31, "THIS PART          ", kTakeBackHelp},
    {18, 31, "RETURN TO ENQUIRY  ", kReturnHelp},
};

constexpr MenuItem kDocketItems[] = {
    {17, 31, "PART TO DOCKET     ", kTakeBackHelp},
    {18, 31, "RETURN TO ENQUIRY  ", kReturnHelp},
};

constexpr MenuDef kMenus[] = {
    {kPartMenu, kPartItems, {16, 30, 19, 50}},
    {kDocketMenu, kDocketItems, {16, 30, 19, 50}},
};

}  // namespace

frame::MenuTable PartSearchMenus() { return kMenus; }

}  // namespace enquiry
