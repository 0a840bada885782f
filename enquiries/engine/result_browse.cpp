// The browse of a search's result: the list screen over the result file, the full view
// of one record stepping through its neighbours, and the print menu at the end.
#include <string>
#include <vector>

#include "enquiries/engine/enquiry.h"
#include "enquiries/engine/full_view.h"
#include "enquiries/engine/list_window.h"
#include "frame/activity_log.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "records/record_file.h"

namespace enquiry {
namespace {

constexpr frame::ColourPair kViewColours{7, 1};
constexpr frame::ColourPair kValueColours{15, 1};

void DrawListScreen(const EnquiryProgram& program, const frame::Session& session, int list_mode) {
  frame::TitleBar(program.list_title, session.launch.date_text);
  platform::Console& con = frame::Con();
  frame::SetColours(frame::kHeadingColours);
  for (int row = 2; row <= 3; ++row) {
    con.Locate(row, 1);
    con.Print(std::string(80, ' '));
  }
  frame::DrawBox(4, 1, 24, 80);
  for (int row = 2; row <= 3; ++row) {
    con.Locate(row, 2);
    con.Print(program.heading(list_mode, row));
  }
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Move the cursor to pick then press <ENTER> or <ESC> to quit");
}

class ResultFile {
 public:
  ResultFile(platform::SharedFile& file, size_t length) : file_(file), length_(length) {}
  std::vector<uint8_t> Read(int32_t r) {
    std::vector<uint8_t> rec(length_);
    file_.ReadAt(static_cast<uint64_t>(r - 1) * length_, rec);
    return rec;
  }

 private:
  platform::SharedFile& file_;
  size_t length_;
};

void ShowRecord(const EnquiryProgram& program, const frame::Session& session, FullView& view,
                const std::vector<uint8_t>& rec) {
  if (program.full_view.log_text) {
    frame::WriteLogRecord(session.data_dir, session.launch.user_no,
                          program.full_view.log_text(rec.data()));
  }
  frame::SetColours(kValueColours);
  program.full_view.show(view, rec.data());
}

// The full view of the record under the bar; Browse Forward and Backward move the list
// with it. True when the view's third item was chosen: the program's second list runs.
bool RunFullView(const EnquiryProgram& program, const frame::Session& session, ListWindow& list,
                 ResultFile& results) {
  const FullViewDef& def = program.full_view;
  LookupMemory memory;
  FullView view(session, memory);
  frame::SetColours(kViewColours);
  frame::DrawBox(def.top, def.left, def.bottom, def.right);
  for (const Label& label : def.labels) view.Put(label.row, label.column, label.text);
  ShowRecord(program, session, view, results.Read(list.current()));
  int item = 1;
  for (;;) {
    if (frame::IsMenuEsc(frame::PopupMenu(2, item))) {
      list.Settle();
      return false;
    }
    if (item == 3 && program.view_side_list != nullptr) {
      list.Settle();
      return true;
    }
    const int32_t shown = list.current();
    if (item == 1 ? shown >= list.count() : shown <= 1) {
      frame::Con().Beep();
      continue;
    }
    list.Shift(item == 1 ? 1 : -1);
    ShowRecord(program, session, view, results.Read(list.current()));
  }
}

}  // namespace

void ResultBrowse(const EnquiryProgram& program, const frame::Session& session, int list_mode) {
  const size_t length = program.scan.result_length;
  {
    platform::SharedFile file;
    if (!records::OpenIfExists(session.WorkFile(program.scan.result_prefix),
                               platform::Access::kRead, platform::Deny::kNone, &file)) {
      return;
    }
    const int32_t count = records::CountRecords(file, length);
    if (count == 0) return;
    ResultFile results(file, length);
    ListWindow list(
        count, [&](int32_t r) { return program.list_line(list_mode, results.Read(r).data()); });
    DrawListScreen(program, session, list_mode);
    list.DrawPage();
    while (list.Run() == ListWindow::Exit::kEnter) {
      if (!program.has_full_view(list_mode)) {
        if (program.enter_beeps_without_view) frame::Con().Beep();
        continue;
      }
      // The second list leaves this one; it comes back with the viewed record on top
      // and its full view open again.
      while (RunFullView(program, session, list, results)) {
        const int32_t viewed = list.current();
        program.view_side_list(session, results.Read(viewed).data());
        list.ShowFirst(viewed);
        DrawListScreen(program, session, list_mode);
        list.DrawPage();
      }
      DrawListScreen(program, session, list_mode);
      list.DrawPage();
    }
  }
  int item = 1;
  if (!frame::IsMenuEsc(frame::PopupMenu(4, item)) && item == 1) {
    HistoryReport(program, session, list_mode);
  }
}

}  // namespace enquiry
