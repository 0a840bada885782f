/*
 * Holds the wording, screen positions and help texts of the pop-up menus as constant tables,
 * gathered in one array that main installs before the program runs. A screen asks for a menu by
 * its number and acts on the position of the item taken, so the order of items within a table
 * carries meaning, while the labels are only shown.
 */
#include "counter/dockets/menus.h"

#include <array>

#include "frame/printer_menus.h"

namespace dockets {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// Each item gives its row, column, label and help line. Labels within a menu are padded to one
// width so that they fill the box: 19 characters from column 31 end at 49, just inside the frame
// at 50.
constexpr MenuItem kEntryItems[] = {
    {19, 31, "   Product Code    ", "Search the product files for the part required"},
    {20, 31, "  Catagory Search  ", "Search the product catagory sections for the part required"},
    {21, 31, "Edit existing entry", "Modify a record already accepted (on screen)"},
    {22, 31, "   Finish Docket   ",
     "Finish this delivery docket & move to the Customer section or Quit"},
};

// The line entry takes item 1 as type 'H' and anything else as 'S', so swapping these rows would
// swap hire and sale.
constexpr MenuItem kHireSellItems[] = {
    {13, 33, "      HIRE     ", "This part is to charged for hire"},
    {14, 33, "      SELL     ", "This part will be invoiced for Sale not Hire"},
};

constexpr MenuItem kRateItems[] = {
    {13, 33, "      DAY      ", "This product hire rate is charged by the DAY"},
    {14, 33, "    HALF DAY   ", "This product hire rate is charged by the HALF DAY (4 Hours)"},
};

// Items 1 and 2 set the retail or trade price and go straight to the quantity; the third opens the
// price field for typing.
constexpr MenuItem kPriceItems[] = {
    {11, 33, "    Retail     ", "Press ENTER to accept shown Retail price"},
    {12, 33, "    Trade      ", "Press ENTER to accept shown Trade Price"},
    {13, 33, "    Other      ", "Press ENTER to type in a different price"},
};

constexpr MenuItem kDeliveryItems[] = {
    {18, 43, "  JOB NUMBER   ", "Book this Delivery Docket to a job number that this customer has"},
    {19, 43, " DELIVERY CODE ", "Print a different Delivery Address than the invoiced address"},
    {20, 43, "  NO DELIVERY  ", "No different Delivery Address or Job Number Location"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Delivery Docket on the Local Printer",
    .network1 = "Print this Deliver Docket to a Network Printer (LPT2)",
    .network2 = "Print this Deliver Docket to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to start another Delivery Docket",
});

constexpr MenuItem kInvoiceItems[] = {
    {18, 33, "Spool to Monthly", "Leave this sale to be invoice with the monthly invoicing"},
    {19, 33, "  Invoice Now   ", "Will Invoice this Sale to this Customer Now"},
};

constexpr MenuItem kBillingItems[] = {
    {18, 32, "Billed from Today ", "These products are to billed from Today"},
    {19, 32, "   or Tommorow    ", "These products will billed from tomorrow"},
};

// The four numbers after the items are the box's top, left, bottom and right, one position outside
// the items on each side. A menu that gains a row needs its bottom moved down too.
constexpr std::array kMenus = {
    MenuDef{1, kEntryItems, {18, 30, 23, 50}},
    MenuDef{2, kHireSellItems, {12, 32, 15, 48}},
    MenuDef{3, kRateItems, {12, 32, 15, 48}},
    MenuDef{4, kPriceItems, {10, 32, 14, 48}},
    MenuDef{5, kDeliveryItems, {17, 42, 21, 58}},
    kPrint.Printer(),
    kPrint.Finish(),
    MenuDef{8, kInvoiceItems, {17, 32, 20, 49}},
    MenuDef{9, kBillingItems, {17, 31, 20, 50}},
};

}  // namespace

// The array lives as long as the program, so the table stays valid after this returns.
frame::MenuTable DocketsMenus() { return kMenus; }

}  // namespace dockets
