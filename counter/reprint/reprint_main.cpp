// The menu loop: the document menu until Esc, opening each time on the item chosen
// last; a choice takes the document's number and prints it again.
#include <string>

#include "counter/reprint/menus.h"
#include "counter/reprint/reprint.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"

namespace reprint {

void ReprintMain(frame::Session&) {
  int current_item = 1;
  for (;;) {
    // The menu stands on a cleared screen every time, as at the start: no box of the
    // last reprint stays behind it.
    frame::SetColours(frame::kPlainColours);
    frame::Con().Clear();
    const std::string choice = frame::PopupMenu(kDocumentMenu, current_item);
    if (frame::IsMenuEsc(choice)) return;
    const std::string_view tag = std::string_view(choice).substr(0, 2);
    if (tag == "1.") {
      ReprintDocket(DocumentNumberInput(Kind::kDocket));
    } else if (tag == "2.") {
      ReprintReturn(DocumentNumberInput(Kind::kReturn));
    } else if (tag == "3.") {
      ReprintInvoice(DocumentNumberInput(Kind::kInvoice));
    } else if (tag == "4.") {
      ReprintOrder(DocumentNumberInput(Kind::kOrder));
    }
  }
}

}  // namespace reprint
