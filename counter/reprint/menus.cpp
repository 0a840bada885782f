/*
 * Builds at compile time the table of pop-up menus that main installs before the program runs: the
 * choice of document, joined by the shared printer and finish menus.
 */
#include "counter/reprint/menus.h"

#include <array>

#include "frame/printer_menus.h"

namespace reprint {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// The help texts stand as the business's own, though they speak of delivery dockets
// under every item.
constexpr MenuItem kDocumentItems[] = {
    {18, 28, "1.Reprint Delivery Docket ", "To Select a single Delivery Docket NO. ONLY"},
    {19, 28, "2.Reprint Return Docket   ",
     "To Select a RANGE of Delivery Docket Numbers in the format of FROM - TO"},
    {20, 28, "3.Reprint Invoice         ",
     "To Find Delivery Dockets that were made less than 1 month ago"},
    {21, 28, "4.Reprint Purchase Order  ",
     "To Search Data for all Delivery Dockets Placed to a Particular Customer"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Delivery Docket History on the Local Printer",
    .network1 = "Print this Deliver Docket History to a Network Printer (LPT2)",
    .network2 = "Print this Deliver Docket History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to return to enquiry menu",
});

// The box goes one cell round the items: they lie on rows 18 to 21 and, 26 characters wide, on
// columns 28 to 53. A longer text or a further item needs a larger box.
constexpr std::array kMenus = {
    MenuDef{kDocumentMenu, kDocumentItems, {17, 27, 22, 54}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable ReprintMenus() { return kMenus; }

}  // namespace reprint
