/*
 * Lays out the pop-up menus of the deposit enquiry as constant tables: the search choices, the
 * full screen browse choices and the print choices. An item carries its screen row and column, its
 * text and a longer sentence about it. kMenus joins these lists to menu numbers and box corners,
 * adds the two printer menus that kPrint builds from its four sentences, and BondvwMenus hands the
 * finished table to the caller.
 */
#include "enquiries/bondvw/bondvw.h"
#include "frame/printer_menus.h"

namespace bondvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

constexpr MenuItem kMainItems[] = {
    {15, 23, "1.Single Docket Number              ", "To Select a single Delivery Docket NO. ONLY"},
    {16, 23, "2.Docket Numbers Range From - To    ",
     "To Select a RANGE of Delivery Docket Numbers in the format of FROM - TO"},
    {17, 23, "3.Dockets Over The last 30 Days     ",
     "To Find Delivery Dockets that were made less than 1 month ago"},
    {18, 23, "4.Customers                         ",
     "To Search Data for all Delivery Dockets Placed to a Particular Customer"},
    {19, 23, "5.All Unclaimed Deposits            ",
     "To Search Data for Delivery Dockets with a Particular Part"},
    {20, 23, "6.Claimed Deposits                  ",
     "To Search Data for Delivery Dockets with a Particular Jobnumber"},
    {21, 23, "7.All Deposits                      ",
     "To Search Data for Delivery Dockets that were Hired or Sold"},
};

constexpr MenuItem kViewItems[] = {
    {20, 61, " Browse Forward  ", "Browse Down Through Delivery Dockets in Full Screen Mode"},
    {21, 61, " Browse Backward ", "Browse Up Through Delivery Dockets in Full Screen Mode"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to delivery Docket Enquiry Menu"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Delivery Docket History on the Local Printer",
    .network1 = "Print this Deliver Docket History to a Network Printer (LPT2)",
    .network2 = "Print this Deliver Docket History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to return to enquiry menu",
});

// A row gives the menu's number, its items and its box as top, left, bottom, right. The items lie
// one cell inside the box: the 36-character main items fill columns 23 to 58.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {14, 22, 22, 59}},
    {2, kViewItems, {19, 60, 22, 78}},
    {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable BondvwMenus() { return kMenus; }

}  // namespace bondvw
