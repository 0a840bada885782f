/*
 * Shows one customer's notes in a box, takes new lines and prints the notes as a report. Run()
 * copies the stored notes to a work copy and loops on the menu; paging, display and report read
 * that copy by record number, counting from 1. Typed lines are appended behind the stored notes,
 * while count_ keeps marking the border between the two. A yes at the question makes Save() carry
 * the records after count_ to the notes file, and Save() leaves the work copy closed.
 */
#include "enquiries/debtvw/account_notes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "enquiries/debtvw/menus.h"
#include "enquiries/debtvw/reports.h"
#include "frame/activity_log.h"
#include "frame/edit_field.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/print_spool.h"
#include "frame/printer_menus.h"
#include "frame/screen_kit.h"
#include "frame/settings_files.h"
#include "platform/env.h"
#include "records/coding.h"
#include "records/note.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "records/text_file.h"

namespace debtvw {

namespace {

using platform::Key;
using records::NoteRecord;

constexpr std::string_view kWorkCopy = "notes-6.";
constexpr std::string_view kSpool = "notes-7.";
constexpr int kFirstRow = 3;
constexpr int kLastRow = 11;
constexpr int kRows = kLastRow - kFirstRow + 1;  // 9

// The values are the places of the options in kNotesItems, counted from 1; Run() switches on the
// number PopupMenu leaves in item, so both must be reordered together.
enum NotesItem { kPageUp = 1, kPageDown = 2, kAddNotes = 3, kPrintReport = 4 };

void DrawNotesBox() {
  frame::SetColours(frame::kMenuColours);
  frame::DrawBox(2, 3, 12, 78);
  frame::CentreText(2, "\xB4  CUSTOMER ACCOUNT NOTES  \xC3");
}

class Notes {
 public:
  // The code is padded to 10 once, and this same form is used to find the customer's notes and to
  // stamp the new ones.
  Notes(const frame::Session& session, const records::AccountTotalRecord& account)
      : session_(session), code_(records::PadTo(account.customer_code, 10)) {}

  void Run() {
    frame::WriteLogRecord(session_.data_dir, session_.launch.user_no,
                          "Viewed Account Notes For Customer " + code_);
    DrawNotesBox();
    // The work copy: this customer's notes, then the lines typed in this visit.
    work_ = platform::SharedFile::Open(session_.WorkFile(kWorkCopy), platform::Access::kReadWrite,
                                       platform::Deny::kWrite,
                                       platform::Disposition::kCreateTruncate);
    const std::vector<NoteRecord> notes = records::ReadCustomerNotes(session_.data_dir, code_);
    records::AppendRecords(work_, notes);
    count_ = static_cast<int32_t>(notes.size());
    // Starts at the last note but one, which leaves seven of the nine rows free for typing: 20
    // notes start at 19, while two, one or none start at 1.
    position_ = std::max(count_ - 1, 1);
    ShowNotes();
    int item = 1;
    for (;;) {
      const std::string result = frame::PopupMenu(kNotesMenu, item);
      if (frame::IsMenuEsc(result)) break;
      switch (item) {
        case kPageUp:
          position_ -= kRows;
          if (position_ < 1) {
            frame::Con().Beep();
            position_ = 1;
          }
          ShowNotes();
          break;
        case kPageDown:
          position_ += kRows;
          // Past the end, the last note becomes the top row: with 20 notes, 12 + 9 = 21 is pulled
          // back to 20 and a single note is shown.
          if (position_ > count_) {
            frame::Con().Beep();
            position_ = count_;
          }
          position_ = std::max(position_, 1);  // no notes: nothing to show, never note 0
          ShowNotes();
          break;
        case kAddNotes:
          // Goes back to the tail of the notes first, because typing starts below the notes shown
          // and a full page would leave no free row.
          position_ = std::max(count_ - 1, 1);
          ShowNotes();
          // Save() has already closed the work copy, so this return passes by the Close() after
          // the loop.
          if (AddLines()) return;  // saved: back to the account menu
          break;
        case kPrintReport:
          if (count_ == 0) {
            frame::Con().Beep();
          } else {
            PrintReport();
          }
          break;
        default:
          break;
      }
    }
    work_.Close();
    DrawNotesBox();
  }

 private:
  NoteRecord Read(int32_t n) {
    NoteRecord note;
    records::ReadRecord(work_, n, &note);
    return note;
  }

  // Rows 3 to 11: the notes from position on, the rows left blank.
  void ShowNotes() {
    auto& con = frame::Con();
    frame::SetColours(frame::kMenuColours);
    int row = kFirstRow;
    for (int32_t n = position_; count_ > 0 && n <= count_ && row <= kLastRow; ++n, ++row) {
      con.Locate(row, 4);
      con.Print(NoteLine(Read(n)));
    }
    // The number of rows holding a note, taken before the loop below moves row on; AddLines()
    // starts typing right after them.
    shown_ = row - kFirstRow;
    for (; row <= kLastRow; ++row) {
      con.Locate(row, 4);
      // 74 blanks cover a whole NoteLine(): date 10, bar 1, time 5, bar 1, text 57. They fill
      // columns 4 to 77, just inside the box.
      con.Print(std::string(74, ' '));
    }
  }

  // Lines typed from the row after the notes shown. True when they were saved.
  bool AddLines() {
    auto& con = frame::Con();
    bool added = false;
    int row = kFirstRow + shown_;
    // Ends on Esc at a new line or when row 11 has been filled; with two notes shown, rows 5 to 11
    // take seven lines.
    while (row <= kLastRow) {
      frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                          "Type Your Notes, <ENTER> to accept line, <ESC> at new line to Quit");
      frame::SetColours(frame::kInputColours);
      // Column 21 is where the text part of a note line begins: 4 + 10 + 1 + 5 + 1.
      con.Locate(row, 21);
      con.Print(std::string(NoteRecord::kTextWidth, ' '));
      const Key key = frame::WaitFirstKey(row, 21);
      if (key == platform::kKeyEsc) break;
      std::string line;
      if (frame::StartsTyping(key)) {
        // Set when typing begins, not when a line is stored, so the save question can come up with
        // nothing to save; Save() allows for that.
        added = true;
        frame::SetColours(frame::kInputColours);
        line = frame::UpperCase(
            frame::EditField(row, 21, "", key, static_cast<int>(NoteRecord::kTextWidth)));
      }
      if (frame::IsBlank(line)) {
        con.Beep();  // an empty line is never stored
        continue;
      }
      NoteRecord note;
      note.customer_code = code_;
      // The clock is read for each line, so lines of one visit can carry different times.
      const platform::DateTime now = platform::TheEnv().clock->Now();
      note.note_date = frame::DateNumber(now);
      note.note_time = frame::TimeNumber(now);
      note.note_text = line;
      records::AppendRecord(work_, note);
      frame::SetColours(frame::kMenuColours);
      con.Locate(row, 4);
      con.Print(NoteLine(note));
      ++row;
    }
    if (!added) return false;
    // Asks until Y or N is pressed; another key beeps and the box is drawn again.
    for (;;) {
      frame::SetColours(frame::kMessageColours);
      frame::DrawBox(19, 56, 23, 79);
      con.Locate(19, 61);
      con.Print("\xB4 DATA ACCEPT \xC3");
      con.Locate(21, 60);
      con.Print("Save These Notes");
      con.Locate(22, 64);
      con.Print("YES or NO ");
      frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                          "Press the <Y> key to accept or the <N> key to Abort Addition");
      const Key key = con.WaitKey();
      if (key.ch == 'Y' || key.ch == 'y') {
        Save();
        return true;
      }
      if (key.ch == 'N' || key.ch == 'n') return false;
      con.Beep();
    }
  }

  // The lines typed in this visit (after the customer's notes) go to the end of
  // "notes.dat" in one write, with the log record in the same group.
  void Save() {
    std::vector<NoteRecord> typed;
    // Records 1 to count_ came from the notes file and must not be appended to it again: with 20
    // stored notes and three typed, this reads 21 to 23.
    records::ReadRecords(work_, count_ + 1, records::CountRecords(work_, NoteRecord::kLength),
                         &typed);
    work_.Close();
    if (typed.empty()) return;
    // One group: the notes and their log record, flushed before the save is done.
    frame::SaveLog log(session_.data_dir, session_.launch.user_no);
    // The notes request has to stay first in the list, because group[0] below is taken as the
    // notes file; the log adds its own requests behind it.
    std::vector<platform::OpenRequest> requests = {records::NotesAppendRequest(session_.data_dir)};
    log.AddTo(&requests);
    platform::Group group = platform::OpenGroup(requests);
    records::AppendNotes(group[0], typed);
    log.Write(group, "Added Account Notes For Customer " + code_);
    group.Release();
  }

  void PrintReport() {
    // The settings are read (denying writes while "print.ter" is read) and closed first.
    const frame::SettingsStop stop = frame::SettingsStopBox("");
    const records::PrinterSettings settings =
        frame::ReadCheckedPrinterSettings(stop, /*deny_writes=*/true);
    const records::OwnerDetailsFile owner = frame::ReadCheckedOwnerDetails(session_.data_dir, stop);
    std::vector<NoteRecord> notes;
    // Reads from record 1, so the report does not depend on the page shown in the box.
    records::ReadRecords(work_, 1, records::CountRecords(work_, NoteRecord::kLength), &notes);
    // Made anew for every report: a spool left by an earlier run never prints first.
    const std::string spool = session_.WorkFile(kSpool);
    records::WriteWorkFile(spool, SpoolText(NotesReport(session_.launch.date_text,
                                                        owner.trading_name(),
                                                        settings.page_length, notes)),
                           platform::Deny::kWrite);
    frame::PrintSteps steps;
    // The literal is split because C is a hex digit: written together, it would be read as part of
    // the \xB4 escape.
    steps.caption = "\xB4" "CHOOSE REPORT PRINTER\xC3";
    steps.caption_column = 56;
    steps.printer_menu = kNotesPrinterMenu;
    steps.finish_menu = kNotesFinishMenu;
    steps.port_keys = frame::kNumberedPortKeys;
    steps.delete_spool_on_finish = true;
    frame::PrintSpool(spool, settings.ForDocument(records::DocumentKind::kAccountNotes), steps);
  }

  // Held by reference: the session must outlive this object, which AccountNotes() ensures by
  // building it and running it in one statement.
  const frame::Session& session_;
  const std::string code_;
  platform::SharedFile work_;
  // Stored notes copied at the start. Lines typed later do not raise it, which is how Save() tells
  // them apart.
  int32_t count_ = 0;
  // Record number of the note in the top row; kept at 1 or more even when there are no notes.
  int32_t position_ = 1;
  int shown_ = 0;
};

}  // namespace

void AccountNotes(const frame::Session& session, const records::AccountTotalRecord& account) {
  Notes(session, account).Run();
}

}  // namespace debtvw
