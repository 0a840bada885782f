/*
 * Holds the menus as constant tables: the options with their row, column, text and help line, then
 * one table joining each menu number to its options and its box. The program's main() installs the
 * result of AccountsMenus() before the program runs, and the screens then ask for a menu by
 * number. Callers act on an option's place or on its text, so order and wording are part of the
 * contract.
 */
#include "enquiries/debtvw/menus.h"

#include <array>

#include "frame/printer_menus.h"

namespace debtvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

constexpr char kHelpForward[] = "Move Forward through the data matching your search requirements";
constexpr char kHelpBackward[] =
    "Move Backward through the data matching your search requirements";
constexpr char kHelpTotals[] = "Lists the UNPAID INVOICES TOTALS that match this Customer";
constexpr char kHelpDetails[] = "lists the UNPAID INVOICES DETAILS that match this Customer";

// AccountsMain() tests the results for the leading "1." and "2.", so these prefixes must stay.
// Both texts are padded to 36 characters and fill columns 23 to 58, between the box sides at 22
// and 59.
constexpr MenuItem kMainItems[] = {
    {20, 23, "1.Full Account Receivable Listing   ",
     "To Select ALL ACCOUNT CUSTOMERS That Owe Money"},
    {21, 23, "2.Print Full Account Listing        ", "Print ALL ACCOUNT CUSTOMERS in List Form"},
};

constexpr MenuItem kAccountItems[] = {
    {13, 57, "Forward Browse        ", kHelpForward},
    {14, 57, "Backward Browse       ", kHelpBackward},
    {15, 57, "Unpaid Invoices       ", kHelpTotals},
    {16, 57, "Invoices That Match   ", kHelpDetails},
    {17, 57, "Notes About Customer  ", "Notes about this customer"},
};

// The order must match UnpaidItem in the invoice views, where the third option opens the details.
constexpr MenuItem kUnpaidItems[] = {
    {18, 57, "Forward Browse        ", kHelpForward},
    {19, 57, "Backward Browse       ", kHelpBackward},
    {20, 57, "Invoice Details       ", "Shows the Items on this INVOICE thats make up the Total"},
};

// One character narrower than the other browse menus: 21 characters from column 57 end at 77, and
// the box closes at 78.
constexpr MenuItem kLineItems[] = {
    {20, 57, "Forward Browse       ", kHelpForward},
    {21, 57, "Backward Browse      ", kHelpBackward},
};

// The notes menu keeps the help texts it has always shown under "Add Notes" and
// "Print Report".
constexpr MenuItem kNotesItems[] = {
    {19, 57, "Page up Notes         ", kHelpForward},
    {20, 57, "Page Down Notes       ", kHelpBackward},
    {21, 57, "Add Notes             ", kHelpTotals},
    {22, 57, "Print Report          ", kHelpDetails},
};

// Three options from row 19 down, which the box in kMenus surrounds with rows 18 and 22.
constexpr std::array<MenuItem, 3> kNotesPrinterItems = frame::NumberedPrinterItems(19, 57);

constexpr MenuItem kNotesFinishItems[] = {
    {20, 57, "REPRINT NOTES         ", ""},
    {21, 57, "FINISHED NOTES        ", ""},
};

constexpr std::array<MenuItem, 3> kListingPrinterItems = frame::NumberedPrinterItems(20, 30);

constexpr MenuItem kListingFinishItems[] = {
    {20, 25, "REPRINT ACCOUNT LIST          ", ""},
    {21, 25, "FINISHED ACCOUNT LIST         ", ""},
};

// Each box is given as top, left, bottom, right, one row outside the first and last option. Adding
// an option means moving the rows or the box as well.
constexpr MenuDef kMenus[] = {
    {kMainMenu, kMainItems, {19, 22, 22, 59}},
    {kAccountMenu, kAccountItems, {12, 56, 18, 79}},
    {kUnpaidMenu, kUnpaidItems, {17, 56, 21, 79}},
    {kLineMenu, kLineItems, {19, 56, 22, 78}},
    {kNotesMenu, kNotesItems, {18, 56, 23, 79}},
    {kNotesPrinterMenu, kNotesPrinterItems, {18, 56, 22, 79}},
    {kNotesFinishMenu, kNotesFinishItems, {19, 56, 22, 79}},
    {kListingPrinterMenu, kListingPrinterItems, {19, 29, 23, 52}},
    {kListingFinishMenu, kListingFinishItems, {19, 24, 22, 55}},
};

}  // namespace

frame::MenuTable AccountsMenus() { return kMenus; }

}  // namespace debtvw
