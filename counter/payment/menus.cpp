/*
 * Defines the receipt menus as constant tables: choosing a printer, offering a receipt and
 * finishing or reprinting it. The program's main installs them through PaymentMenus before it
 * runs.
 */
#include "counter/payment/menus.h"

#include <array>

#include "frame/printer_menus.h"

namespace payment {
namespace {

using frame::MenuDef;
using frame::MenuItem;

constexpr auto kPrinterItems = frame::NumberedPrinterItems(20, 30);

constexpr MenuItem kOfferItems[] = {
    {20, 26, "PRINT RECEIPT                 ", "Print A Receipt about this Payment"},
    {21, 26, "DON'T PRINT A RECEIPT         ", "You Don't Want a Receipt"},
};

constexpr MenuItem kFinishItems[] = {
    {20, 25, "REPRINT RECEIPT               ", "Reprint this Receipt"},
    {21, 25, "FINISHED RECEIPT              ", "Finished Printing this Receipt"},
};

// Each box lies one row and column outside its items: the offer texts fill columns 26 to 55 within
// 25 to 56.
constexpr std::array kMenus = {
    MenuDef{kReceiptPrinterMenu, kPrinterItems, {19, 29, 23, 52}},
    MenuDef{kReceiptOfferMenu, kOfferItems, {19, 25, 22, 56}},
    MenuDef{kReceiptFinishMenu, kFinishItems, {19, 24, 22, 55}},
};

}  // namespace

frame::MenuTable PaymentMenus() { return kMenus; }

}  // namespace payment
