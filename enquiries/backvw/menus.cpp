/*
 * Defines the menus of the return docket enquiry and hands them out as one table. Each item array
 * holds screen positions, the text shown and a line of help, and kMenus gives each array a number
 * and a box. Those numbers and the order of the items tie in with the enquiry's dispatch rows,
 * which name a submenu and a choice within it.
 */
#include "enquiries/backvw/backvw.h"
#include "frame/printer_menus.h"

namespace backvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// The number printed in each text is the item number used in kDispatch, so a new or moved entry
// needs its dispatch row changed too.
constexpr MenuItem kMainItems[] = {
    {11, 23, "1.Single Return Number              ", "To Select a single Return Docket No.. ONLY"},
    {12, 23, "2.Return Numbers Range From - To    ",
     "To Select a RANGE of Return Dockets in the format of FROM - TO"},
    {13, 23, "3.Returns Over The last 30 Days     ",
     "To Find Return Dockets that were made less than 1 month ago"},
    {14, 23, "4.Customers                         ",
     "To search data for Return Dockets Placed to a Particular Customer"},
    {15, 23, "5.Part                              ",
     "To search data for Return Dockets with a particular Part"},
    {16, 23, "6.Jobnumber                         ",
     "To search data for Return Dockets with a particular Jobnumber"},
    {17, 23, "7.Hired or Sold                     ",
     "To search data for Return Dockets that were Hired or Sold"},
    {18, 23, "8.Out Standing Dockets              ",
     "To search data and Display All NOT Finished Return Dockets"},
    {19, 23, "9.Finished Dockets                  ",
     "To search data and Display all Finished Return Dockets"},
    {20, 23, "10.Docket Number                    ",
     "To search data and display all Return Dockets that report to a docket number"},
    {21, 23, "11.Receiving Person                 ",
     "To search data and display all Return Dockets Received by a particular person"},
};

constexpr MenuItem kViewItems[] = {
    {20, 61, " Browse Forward  ", "Browse Down Through Return Dockets in Full Screen Mode"},
    {21, 61, " Browse Backward ", "Browse Up Through Return Dockets in Full Screen Mode"},
};

// Hired must stay first: dispatch turns choice 1 into "H" and choice 2 into "S".
constexpr MenuItem kHireSellItems[] = {
    {19, 40, "      Hired      ", "Search Data for Parts That Were Hired (not sold)"},
    {20, 40, "      Sold       ", "Search Data for Parts That Were Sold (not hired)"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to Retunr Dockets Enquiry Menu"},
};

// Has to be constexpr and stand before kMenus, which calls it while being built at compile time.
constexpr frame::ChooserMenus kPrint({
    .local = "Print this Return Docket History on the Local Printer",
    .network1 = "Print this Return Docket History to a Network Printer (LPT2)",
    .network2 = "Print this Return Docket History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to return to enquiry Menu",
});

// The box is top, left, bottom, right and lies one cell outside the items. The main items fill
// rows 11 to 21 and columns 23 to 58, hence 10, 22, 22, 59; another item needs a lower bottom
// edge.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {10, 22, 22, 59}},
    {2, kViewItems, {19, 60, 22, 78}},
    {3, kHireSellItems, {18, 39, 21, 57}},
    {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable BackvwMenus() { return kMenus; }

}  // namespace backvw
