// The printer chooser's two menus, the same in every program that prints through it
// except for their help texts, which name the program's document:
//   6  the printer: "Local Printer      " (LPT1), "1st Network Printer" (LPT2),
//      "2nd Network Printer" (LPT3), box (19,30)-(23,50);
//   7  the finish: "Finish This Print  ", "Redo This Print Job", box (20,30)-(23,50).
// And the three numbered printer labels ("1st PRINTER" ... for LPT1 to LPT3, help "Print
// to LPT1" ...) of the programs that print receipts and account listings with steps of
// their own.
//
// A program's menus.cpp keeps one constant of each and puts its menus in its table:
//   constexpr frame::ChooserMenus kPrint({
//       .local = "Print this Stock Return on the Local Printer", ...});
//   constexpr std::array kMenus = {..., kPrint.Printer(), kPrint.Finish(), ...};
#pragma once

#include <array>
#include <string_view>

#include "frame/popup_menu.h"
#include "frame/print_spool.h"

namespace frame {

// The help texts of one program's printer chooser menus.
struct ChooserMenuHelp {
  std::string_view local;     // "Local Printer      "
  std::string_view network1;  // "1st Network Printer"
  std::string_view network2;  // "2nd Network Printer"
  std::string_view finish;    // "Finish This Print  "
  std::string_view redo = "Reprint This Printout Complete";
};

inline constexpr MenuBox kChooserPrinterBox{19, 30, 23, 50};
inline constexpr MenuBox kChooserFinishBox{20, 30, 23, 50};

// Menus 6 and 7 with one program's help texts. Keep it in a constant of static storage:
// the menu definitions it hands out point into it.
class ChooserMenus {
 public:
  constexpr explicit ChooserMenus(const ChooserMenuHelp& help)
      : printer_{{
            {20, 31, "Local Printer      ", help.local},
            {21, 31, "1st Network Printer", help.network1},
            {22, 31, "2nd Network Printer", help.network2},
        }},
        finish_{{
            {21, 31, "Finish This Print  ", help.finish},
            {22, 31, "Redo This Print Job", help.redo},
        }} {}

  constexpr MenuDef Printer() const { return {kPrinterMenu, printer_, kChooserPrinterBox}; }
  constexpr MenuDef Finish() const { return {kFinishPrintMenu, finish_, kChooserFinishBox}; }

 private:
  std::array<MenuItem, 3> printer_;
  std::array<MenuItem, 2> finish_;
};

// The numbered printer labels, which choose LPT1 to LPT3 by their first character
// ("1", "2", "3": PrintSteps::port_keys "123"), one under the other from `first_row`.
constexpr std::array<MenuItem, 3> NumberedPrinterItems(int first_row, int column) {
  return {{
      {first_row, column, "1st PRINTER           ", "Print to LPT1"},
      {first_row + 1, column, "2nd PRINTER           ", "Print to LPT2"},
      {first_row + 2, column, "3rd PRINTER           ", "Print to LPT3"},
  }};
}
inline constexpr std::string_view kNumberedPortKeys = "123";

}  // namespace frame
