/*
 * Holds the menus of the gearuse enquiry as constant tables: the main choice of search, the full
 * screen view, the hire or sell choice and the print choice. Each item gives its row, column,
 * label and help line, and each menu joins a number, its items and the box drawn round them.
 * GearuseMenus hands out the whole table, with the shared printer and finish menus at its end.
 */
#include "frame/printer_menus.h"
#include "stock/gearuse/gearuse.h"

namespace gearuse {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// Labels are padded to 36 characters, so from column 23 they end at 58, just inside the box edge
// at 59. A new item needs the same width and a taller box in kMenus.
constexpr MenuItem kMainItems[] = {
    {14, 23, "1.Single Part Code                  ", "To Select a single PART CODE ONLY"},
    {15, 23, "2.Multipy Part Codes Range From - To",
     "To Select a RANGE of PART CODES in the format of FROM - TO"},
    {16, 23, "3.Parts That Need Ordering          ", "To Display the Parts that need to be Ordered"},
    {17, 23, "4.Hire or Sell                      ",
     "To Search Data for Parts that are to be hired or sold"},
    {18, 23, "5.Suppliers                         ",
     "To Search Data for Parts that come from this Supplier"},
    {19, 23, "6.Non Supplier                      ",
     "To Search Data for Parts with NO SUPPLIER given"},
    {20, 23, "7.Parts Out on Hire                 ",
     "To Search Data & Display What Parts are OUT ON HIRE"},
    {21, 23, "8.Parts Not on Hire                 ",
     "To Search Data & Display What Parts are NOT OUT ON HIRE"},
};

constexpr MenuItem kViewItems[] = {
    {20, 61, " Browse Forward  ", "Browse Down Through Parts Shown in Full Screen Mode"},
    {21, 61, " Browse Backward ", "Browse Up Through Parts Shown in Full Screen Mode"},
    {22, 61, "Show Hired Qty's ", "Display Where these Hired Parts are & their Quanties"},
};

constexpr MenuItem kHireSellItems[] = {
    {19, 40, "      Hire       ", "Search Data for Parts That Were Hired (not sold)"},
    {20, 40, "      Sell       ", "Search Data for Parts That Were Sold (not hired)"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to delivery Docket Enquiry Menu"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Delivery Docket on the Local Printer",
    .network1 = "Print this Deliver Docket to a Network Printer (LPT2)",
    .network2 = "Print this Deliver Docket to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to start another Delivery Docket",
});

// A box is top, left, bottom, right, one cell outside its items: rows 14 to 21 give 13 and 22.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {13, 22, 22, 59}}, {2, kViewItems, {19, 60, 23, 78}},
    {3, kHireSellItems, {18, 39, 21, 57}}, {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),                  kPrint.Finish(),
};

}  // namespace

// kMenus has static storage, so it outlives whatever holds the returned table.
frame::MenuTable GearuseMenus() { return kMenus; }

}  // namespace gearuse
