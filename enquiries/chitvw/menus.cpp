/*
 * Holds the wording and screen positions of the delivery docket enquiry's menus as compile-time
 * tables. The item arrays give a row, a column, the text and a help sentence; kMenus pairs each of
 * them with a menu number and a box, and ChitvwMenus hands the finished table out. The two printer
 * menus are made from one set of help sentences by kPrint, which has to stand above kMenus because
 * the table's initialiser calls it.
 */
#include "enquiries/chitvw/chitvw.h"
#include "frame/printer_menus.h"

namespace chitvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// The texts are blank-padded to one width, 36 characters, which fills the box of menu 1 exactly:
// its sides are columns 22 and 59, leaving 23 to 58. A longer text would overwrite the right side.
constexpr MenuItem kMainItems[] = {
    {10, 23, "1.Single Docket Number              ", "To Select a single Delivery Docket NO. ONLY"},
    {11, 23, "2.Docket Numbers Range From - To    ",
     "To Select a RANGE of Delivery Docket Numbers in the format of FROM - TO"},
    {12, 23, "3.Dockets Over The last 30 Days     ",
     "To Find Delivery Dockets that were made less than 1 month ago"},
    {13, 23, "4.Customers                         ",
     "To Search Data for all Delivery Dockets Placed to a Particular Customer"},
    {14, 23, "5.Part                              ",
     "To Search Data for Delivery Dockets with a Particular Part"},
    {15, 23, "6.Jobnumber                         ",
     "To Search Data for Delivery Dockets with a Particular Jobnumber"},
    {16, 23, "7.Hired or Sold                     ",
     "To Search Data for Delivery Dockets that were Hired or Sold"},
    {17, 23, "8.Out Standing Dockets              ",
     "To Search data And Display All NOT Finished Delivery Dockets"},
    {18, 23, "9.Finished Dockets                  ",
     "To Search Data And Display All Finished Delivery Dockets"},
    {19, 23, "10.Return Number                    ",
     "To Search Data and Display All Delivery Dockets that report to return number"},
    {20, 23, "11.Sending Person                   ",
     "To Search Data and Display All Delivery Dockets done By a Particular Person"},
    {21, 23, "12.Receiving Person                 ",
     "To Search Data and Display ALL Delivery Dockets Received by a Particular Person"},
};

constexpr MenuItem kViewItems[] = {
    {20, 61, " Browse Forward  ", "Browse Down Through Delivery Dockets in Full Screen Mode"},
    {21, 61, " Browse Backward ", "Browse Up Through Delivery Dockets in Full Screen Mode"},
};

constexpr MenuItem kHireSellItems[] = {
    {19, 40, "      Hired      ", "Search Data for Parts That Were Hired (not sold)"},
    {20, 40, "      Sold       ", "Search Data for Parts That Were Sold (not hired)"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to delivery Docket Enquiry Menu"},
};

// Three items on rows 18 to 20 need a box from row 17 to row 21; adding an item means moving the
// box in kMenus as well.
constexpr MenuItem kCustomerPartItems[] = {
    {18, 40, "  Out Standing   ", "Search Data for Parts outstanding"},
    {19, 40, " Each Job Number ", "Search Data for Parts outstanding to each job number"},
    {20, 40, "     Total       ", "Search Data for total Parts moved"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Delivery Docket History on the Local Printer",
    .network1 = "Print this Deliver Docket History to a Network Printer (LPT2)",
    .network2 = "Print this Deliver Docket History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to return to enquiry menu",
});

constexpr MenuItem kJobItems[] = {
    {19, 40, "  Out Standing   ", "Search Data for Parts outstanding"},
    {20, 40, "     Total       ", "Search Data for total Parts moved"},
};

// The box is top, left, bottom, right, and its border lies one row and one column outside the
// items: the view items on rows 20 and 21 at column 61 sit in a box from 19, 60 to 22, 78.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {9, 22, 22, 59}},
    {2, kViewItems, {19, 60, 22, 78}},
    {3, kHireSellItems, {18, 39, 21, 57}},
    {4, kPrintItems, {12, 31, 15, 49}},
    {5, kCustomerPartItems, {17, 39, 21, 57}},
    kPrint.Printer(),
    kPrint.Finish(),
    {8, kJobItems, {18, 39, 21, 57}},
};

}  // namespace

frame::MenuTable ChitvwMenus() { return kMenus; }

}  // namespace chitvw
