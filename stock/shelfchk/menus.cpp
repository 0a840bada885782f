/*
 * Holds the menus of the stocktake enquiry as constant tables, from the main choice of search to
 * the print choice and the shared printer and finish menus. The position of an item in the main
 * menu is the item number that kDispatch in shelfchk.cpp answers to, so the two must change
 * together.
 */
#include "frame/printer_menus.h"
#include "stock/shelfchk/shelfchk.h"

namespace shelfchk {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// Eight items on rows 14 to 21, matching items 1 to 8 of kDispatch. Moving one here without its
// dispatch row would start a different search.
constexpr MenuItem kMainItems[] = {
    {14, 23, "1.Single Part Code                  ", "To Select a single PART CODE ONLY"},
    {15, 23, "2.Multipy Part Codes Range From - To",
     "To Select a RANGE of PART CODES in the format of FROM - TO"},
    {16, 23, "3.Location Codes Range From - To    ",
     "To Select a range of Location Codes in the format FROM - TO"},
    {17, 23, "4.Suppliers                         ",
     "To Search Stock that come from this Supplier"},
    {18, 23, "5.Non Supplier                      ", "To Search Stock with NO SUPPLIER given"},
    {19, 23, "6.Catagory Search                   ",
     "To Search Stock & Display that belongs to a Main Catagory"},
    {20, 23, "7.Catagory & Sub Catagory Search    ",
     "To Search Stock & Display that belongs to a Sub Catagory"},
    {21, 23, "8.Full Stocktake Report             ",
     "To Search & Display All stock (a full stocktake)"},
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

// Numbers 2 and 3 are left out: this enquiry has no full view to browse and no dispatch row that
// opens a submenu.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {13, 22, 22, 59}},
    {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable ShelfchkMenus() { return kMenus; }

}  // namespace shelfchk
