// The job-site maintenance screen and the picker start.
#include <array>
#include <optional>
#include <string>

#include "frame/activity_log.h"
#include "frame/edit_field.h"
#include "frame/handoff.h"
#include "frame/help_box_field.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/letter_index.h"
#include "records/numeric.h"
#include "setup/sitenr/menus.h"
#include "setup/sitenr/sitenr.h"

namespace sitenr {
namespace {

using frame::FieldExit;
using records::PadTo;

constexpr frame::ColourPair kValueColours{15, 1};
constexpr frame::ColourPair kLabelColours{7, 1};
constexpr int kCodeRow = 5;
constexpr int kJobColumn = 20;
constexpr int kCustomerColumn = 63;

// Only the last three values reach RunOperation. Choosing the customer has its own loop in
// SelectCustomer.
enum class Operation { kSelect, kAdd, kModify, kDelete };

// The captions of row 2.
constexpr std::string_view kSelectCaption = "       SELECT A CUSTOMER       ";
constexpr std::string_view kMenuCaption = " CUSTOMERS JOB NUMBER  DETAILS ";
constexpr std::string_view kPickerAddCaption = "ADD CUSTOMERS JOB NUMBERS";
constexpr std::string_view kAddCaption = " ADD CUSTOMERS JOB NUMBERS ";
constexpr std::string_view kModifyCaption = " MODIFY CUSTOMERS & SUPPLIERS  ";
constexpr std::string_view kDeleteCaption = " DELETE CUSTOMERS & SUPPLIERS  ";

constexpr std::string_view kRequiredHelp = "You have to fill in this choice";
constexpr std::string_view kOptionalHelp = "You don't have to fill in this choice (optional)";

// The nine site fields, in entry order, from column 20.
struct SiteField {
  // Screen row of the field. Rows 6 to 14 follow the job number on row 5, so each field lines up
  // with its caption from DrawScreen.
  int row;
  int width;
  std::array<std::string_view, 4> help;
  // Consulted for an add only. A modify insists on the company name alone, whatever this says, as
  // EnterSiteFields works out for itself.
  bool required;
  // Pointer to the member that holds the text. It is applied to site_ as site_.*f.value, so one
  // table serves both the display in ShowSite and the entry in EnterSiteFields.
  std::string records::AddressBlock::*value;
};
// The order of the rows is the order of entry, since EnterSiteFields walks the table by index. The
// company name must stay first, because index 0 is where Up leaves the form, and the notes last,
// because a refused save goes back to the last index.
const SiteField kSiteFields[] = {
    {6, 30, {" COMPANY NAME ", "Use the full Name.", "E.g. N.R.M.A.", ""}, true,
     &records::AddressBlock::name},
    {7, 30, {" STREET ADDRESS ", "Use the full STREET in address", "E.g. 12 SMITH STREET", ""},
     true, &records::AddressBlock::street},
    {8, 30, {" SUBURB ", "Use the full SUBURB in address", "E.g. SYDNEY", ""}, true,
     &records::AddressBlock::suburb},
    {9, 8, {" STATE ", "Use the full STATE in address", "E.g. N.S.W", ""}, true,
     &records::AddressBlock::state},
    {10, 8, {" POST CODE ", "Use NUMBERS only", "E.g. 2000", ""}, true,
     &records::AddressBlock::postcode},
    {11, 18, {" PHONE NUMBER ", "Use NUMBERS only", "E.g. (099) 5555555", ""}, false,
     &records::AddressBlock::phone},
    {12, 18, {" FAX NUMBER ", "Use NUMBERS only", "E.g. (099) 5555555", ""}, false,
     &records::AddressBlock::fax},
    {13, 20, {" PERSONAL NAME ", "Use Real Name not Nick Names", "E.g. JOHN SMITH", ""}, false,
     &records::AddressBlock::personal_name},
    {14, 30, {" NOTES ABOUT CUSTOMER ", "Use Short Details to jog your Memory", "E.g. Good Friend",
              ""},
     false, &records::AddressBlock::notes},
};
constexpr int kSiteFieldCount = static_cast<int>(std::size(kSiteFields));

constexpr std::array<std::string_view, 4> kCodeHelp = {
    " CODE NAME ", "Use first 5 letters of name", "E.g. ABC for ABCDEFGHIJK.", "ESC to Quit"};
constexpr std::string_view kCodeHelpLine = "You have to fill in this choice or press <ESC> to exit";
constexpr std::string_view kSearchHelpLine =
    "Type part of code & [ENTER] to search or <ESC> to exit";

// Prints in whatever colours are set at the time, so callers set theirs first.
void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

// Holds the state of the job-site screen and runs it in one of two forms. Interactive alternates
// between choosing a customer and the menu of operations for that customer; Picker answers another
// program with one line. Both end up in RunOperation, which takes a job number, then the site
// fields or a confirmation, then saves through the functions in job_index.cpp. The Show methods
// paint from the members, so DrawScreen can rebuild the whole screen after a list has covered it.
class JobSites {
 public:
  explicit JobSites(frame::Session& session) : session_(session) {}

  void Interactive();
  void Picker(int mode, std::string_view customer_text, std::string_view job_text);

 private:
  // ---- the screen ----
  void DrawScreen();
  void Caption(std::string_view caption);
  void ShowCustomer();
  void ShowSite();
  void ShowJobNumber();
  void ClearLowerArea();
  void ClearValues();

  // ---- states ----
  bool SelectCustomer();  // false: Esc, the end of the program
  void JobMenu();
  // Runs one operation until Esc in its job number field; in picker form returns the
  // answer line once the operation ends.
  std::optional<std::string> RunOperation(Operation op);
  // The job number field; false on Esc.
  bool TakeJobNumber(Operation op);
  // The site fields from `field`; false when Up from the company name.
  bool EnterSiteFields(Operation op, int field);
  // The accept box: 'Y', 'N'.
  char AcceptBox(Operation op);
  void RefusalBox();
  void DuplicateBox();

  // The current customer's record; blank when the code is not on file.
  void LookUpCustomer() {
    // Blanked before the lookup, so a code that is not found cannot leave the previous customer's
    // details beside the new code.
    customer_ = records::CustomerRecord{};
    const records::LetterIndexHit hit = records::LookupByLetterIndexRaw(
        session_.data_dir, records::kCustomerFiles, records::CodeIndexRecord::kLength,
        customer_code_, records::CustomerRecord::kLength, /*missing_reads_empty=*/true);
    if (hit.record_no != 0) customer_ = records::CustomerRecord::Decode(hit.data_bytes.data());
  }

  // The picker's result goes out through this work file. Picker calls it once on either of its
  // paths, and an empty line means that nothing was chosen.
  void Answer(std::string_view line) {
    frame::WriteHandOffAnswer(session_.WorkFile(frame::kPickerHandOff), line);
  }

  frame::Session& session_;
  // Set by Picker before anything else runs. It makes RunOperation return after one add or an Esc,
  // and leave the caption alone.
  bool picker_ = false;
  Operation op_ = Operation::kSelect;
  std::string customer_code_;  // 10 characters, or empty
  records::CustomerRecord customer_;
  std::string job_held_;       // the job number as held (typed, or job and customer)
  bool job_taken_ = false;     // the job number field holds a number accepted for the form
  char job_flag_ = ' ';        // the taken job's transactions flag
  // The customer the taken job is filed under: a job number is one job whatever customer
  // it belongs to, so a modify or delete may take a job of a customer other than the one
  // selected; the save finds it again under its own customer.
  std::string job_customer_;
  std::string caption_;        // row 2
  records::JobSiteRecord site_;
  // The menu's current item. JobMenu hands it to the popup menu and reads the chosen operation
  // back from it.
  int menu_item_ = kAddItem;
};

// ---- the screen ----

void JobSites::DrawScreen() {
  frame::SetColours(frame::kPlainColours);
  frame::Con().Clear();
  frame::TitleBar("Job Numbers for Customers", session_.launch.date_text);
  frame::SetColours(kLabelColours);
  frame::DrawBox(2, 1, 17, 80);
  const char* labels[] = {"Job Number",   "Cust / Supp Name", "Street Address",
                          "Suburb",       "State",            "Postcode",
                          "Phone Number", "Fax Number",       "Personal Name",
                          "Notes"};
  for (int i = 0; i < 10; ++i) PrintAt(5 + i, 3, labels[i]);
  PrintAt(5, 52, "Code Name");
  for (int row = 3; row <= 16; ++row) {
    PrintAt(row, 19, "\xB3");
    PrintAt(row, 51, "\xB3");
  }
  PrintAt(17, 19, "\xC1");
  PrintAt(17, 51, "\xC1");
  // Caption assigns to caption_ while its argument is still in use, so it is given a copy and not
  // a view of caption_ itself.
  if (!caption_.empty()) Caption(std::string(caption_));
  ShowCustomer();
  ShowJobNumber();
  ShowSite();
}

void JobSites::Caption(std::string_view caption) {
  caption_ = caption;
  frame::SetColours(kLabelColours);
  // The border is redrawn across columns 2 to 79 first; otherwise a shorter caption would leave
  // the ends of a longer one standing on either side.
  PrintAt(2, 2, std::string(78, '\xC4'));
  frame::SetColours(kValueColours);
  frame::CentreText(2, "\xB4" + std::string(caption) + "\xC3");
}

void JobSites::ShowCustomer() {
  frame::SetColours(kValueColours);
  PrintAt(kCodeRow, kCustomerColumn, PadTo(customer_code_, 10));
  const records::CustomerRecord& c = customer_;
  const std::string* values[] = {&c.name,  &c.street, &c.suburb,        &c.state, &c.postcode,
                                 &c.phone, &c.fax,    &c.personal_name, &c.notes};
  // Padding to 28 characters fills columns 52 to 79, up to the frame, and wipes what a longer
  // earlier value left there.
  for (int i = 0; i < 9; ++i) PrintAt(6 + i, 52, PadTo(*values[i], 28));
}

void JobSites::ShowJobNumber() {
  frame::SetColours(kValueColours);
  // job_held_ may be 20 characters long, job number and then customer code, when it came from the
  // list. Only the first ten belong in this field.
  PrintAt(kCodeRow, kJobColumn, PadTo(job_held_.substr(0, 10), 10));
}

void JobSites::ShowSite() {
  frame::SetColours(kValueColours);
  for (const SiteField& f : kSiteFields) {
    PrintAt(f.row, kJobColumn, PadTo(site_.*f.value, static_cast<size_t>(f.width)));
  }
  // The second notes line has no entry in kSiteFields, so it is shown but cannot be typed in. A
  // modify writes it back as it was read, because it travels in site_ with the rest of the record.
  PrintAt(15, kJobColumn, PadTo(site_.notes_2, 30));
}

// Rows 18 to 24 lie under the main box, which ends on row 17. The menu, the message boxes and the
// help line share them, so each user clears what the one before left.
void JobSites::ClearLowerArea() {
  frame::SetColours(frame::kPlainColours);
  for (int row = 18; row <= 24; ++row) PrintAt(row, 1, std::string(80, ' '));
}

// Forgets the job but keeps the customer, so that the next operation goes on with the same one.
// job_flag_ and job_customer_ are left as they are: they are read only after TakeJobNumber has
// filled them for a modify or delete.
void JobSites::ClearValues() {
  job_held_.clear();
  job_taken_ = false;
  site_ = records::JobSiteRecord{};
  ShowJobNumber();
  ShowSite();
}

// ---- boxes ----

char JobSites::AcceptBox(Operation op) {
  struct Texts {
    std::string_view title, question, help;
  };
  const Texts texts =
      op == Operation::kAdd
          ? Texts{" DATA ACCEPT ", "Save Data [Y] YES  [N] NO ",
                  "Press the <Y> key to accept or the <N> key to Abort Record"}
      : op == Operation::kModify
          ? Texts{" DATA MODIFY ", "Modify Data [Y] YES  [N] NO ",
                  "Press the <Y> key to accept or the <N> key to Abort Modify"}
          : Texts{" DATA DELETION ", "Delete Data [Y] YES  [N] NO ",
                  "Press the <Y> key to Delete or the <N> key to Abort Deletion"};
  for (;;) {
    ClearLowerArea();
    frame::SetColours(frame::kMessageColours);
    frame::DrawBox(19, 15, 23, 66);
    frame::CentreCaption(19, texts.title);
    frame::CentreText(21, texts.question);
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, texts.help);
    // Keys typed ahead are dropped, so that a Y struck before the question appeared cannot confirm
    // a save or a deletion.
    while (frame::Con().PollKey()) {
    }
    const platform::Key key = frame::Con().WaitKey();
    if (key.ch == 'y' || key.ch == 'Y' || key.ch == 'n' || key.ch == 'N') {
      // The box is wider than the help box of the field that follows: none of its
      // frame is left under it.
      ClearLowerArea();
      return key.ch == 'y' || key.ch == 'Y' ? 'Y' : 'N';
    }
    // Any other key, Esc included, is no answer: the box is drawn again and the question stays
    // until Y or N.
    frame::Con().Beep();
  }
}

void JobSites::RefusalBox() {
  ClearLowerArea();
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(19, 15, 23, 66);
  frame::CentreCaption(19, " DATA DELETION ");
  frame::CentreText(20, "TRANSACTIONS EXISTS");
  frame::CentreText(21, "DELETION REFUSED");
  frame::CentreText(22, "Press any key to Continue");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "You CAN NOT delete this record as a purchase exists");
  frame::WaitForKey();
  ClearLowerArea();
}

void JobSites::DuplicateBox() {
  frame::Con().Beep();
  ClearLowerArea();
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(21, 20, 24, 60);
  frame::CentreText(22, "Customer Code Already Used");
  frame::CentreText(23, "Press a key to continue");
  // The accept box's help line would still ask for Y or N.
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, "");
  frame::WaitForKey();
  ClearLowerArea();
}

// ---- states ----

bool JobSites::SelectCustomer() {
  op_ = Operation::kSelect;
  // The old customer and job are emptied before DrawScreen, which paints from these members.
  customer_code_.clear();
  customer_ = records::CustomerRecord{};
  ClearValues();
  DrawScreen();
  for (;;) {
    Caption(kSelectCaption);
    const frame::FieldResult field = frame::EnterHelpBoxField(
        {.row = kCodeRow,
         .column = kCustomerColumn,
         .width = 10,
         .help = {kCodeHelp, kCodeHelpLine},
         .required = true,
         .esc_leaves = true},
        "");
    if (field.exit == FieldExit::kEsc) return false;
    if (field.exit != FieldExit::kAccepted) continue;
    // The typed text is only the place where the list opens. Even a complete code has to be
    // confirmed there with Enter, so the code kept is one read from the index.
    const std::string picked =
        IndexSearch(session_, kCustomerMode, "", records::TrimRight(field.text));
    // The list has covered the screen, so it is redrawn whether or not something was picked.
    DrawScreen();
    if (picked.empty()) continue;
    customer_code_ = PadTo(picked, 10);
    LookUpCustomer();
    ShowCustomer();
    return true;
  }
}

void JobSites::JobMenu() {
  // Each newly selected customer starts on the add item. Within one customer the last choice stays
  // current when the menu comes back.
  menu_item_ = kAddItem;
  for (;;) {
    ClearLowerArea();
    Caption(kMenuCaption);
    frame::MenuOptions options;
    options.idle_minutes = kJobMenuIdleMinutes;
    const std::string choice = frame::PopupMenu(JobSiteMenus(), kJobMenu, menu_item_, options);
    // The returned text serves only to recognise Esc, which goes back to selecting a customer. The
    // operation itself is taken from menu_item_.
    if (frame::IsMenuEsc(choice)) return;
    const Operation op = menu_item_ == kAddItem      ? Operation::kAdd
                         : menu_item_ == kModifyItem ? Operation::kModify
                                                     : Operation::kDelete;
    RunOperation(op);
  }
}

// Each turn of the loop handles one job number. A refusal or failed save goes back to the job
// number field, and so does a finished save in the menu form, ready for the next job. The return
// value matters to the picker only: empty text for Esc, the padded job number after a save. The
// menu form gets nullopt.
std::optional<std::string> JobSites::RunOperation(Operation op) {
  op_ = op;
  ClearValues();
  if (!picker_) {
    Caption(op == Operation::kAdd      ? kAddCaption
            : op == Operation::kModify ? kModifyCaption
                                       : kDeleteCaption);
  }
  for (;;) {
    if (!TakeJobNumber(op)) {
      ClearValues();
      ClearLowerArea();
      if (picker_) return std::string();
      return std::nullopt;
    }
    if (op == Operation::kDelete) {
      // Refused here before the question is asked. The flag was read without holding the files, so
      // CompactJobIndex tests it again under its own hold, and kTransactions below covers a flag
      // set in the meantime.
      if (job_flag_ != ' ') {
        RefusalBox();
        continue;
      }
      if (AcceptBox(op) == 'N') continue;
      ClearLowerArea();
      // The entry is looked up by the job's own customer, not the selected one. The log line
      // carries job_held_ whole: "J100" as typed, or "J100      ABC       " when picked from the
      // list.
      const SaveOutcome saved = CompactJobIndex(session_, job_held_.substr(0, 10), job_customer_,
                                                "Deleted Jobnumber " + job_held_);
      if (saved == SaveOutcome::kTransactions) {
        RefusalBox();
        continue;
      }
      if (saved != SaveOutcome::kSaved) {
        frame::Con().Beep();
        job_taken_ = false;
        continue;
      }
      ClearLowerArea();
      ClearValues();
      continue;
    }

    int field = 0;
    bool accepted = false;
    // The field index survives a refusal: after N the form resumes at index 8, the notes, with
    // everything typed still in site_, and Up from there goes to index 7.
    while (EnterSiteFields(op, field)) {
      if (AcceptBox(op) == 'Y') {
        accepted = true;
        break;
      }
      field = kSiteFieldCount - 1;  // back to the notes
    }
    if (!accepted) continue;  // Up from the company name: the job number again
    ClearLowerArea();
    if (op == Operation::kAdd) {
      const std::string job_no = PadTo(job_held_, 10);
      const SaveOutcome saved =
          InsertJobIndex(session_, job_no, customer_code_, site_, "Added Jobnumber " + job_no);
      ClearLowerArea();
      // TakeJobNumber found the number free, but another terminal may have added it while the form
      // was being filled in. Clearing job_taken_ makes the number go through the lookup again
      // before the form can be reopened.
      if (saved == SaveOutcome::kDuplicate) {
        DuplicateBox();
        job_taken_ = false;
        continue;
      }
      if (picker_) return job_no;
    } else {
      if (ModifyJobSite(session_, job_held_.substr(0, 10), job_customer_, site_,
                        "Modified Jobnumber " + job_held_) != SaveOutcome::kSaved) {
        frame::Con().Beep();
        // The job has gone from the index or its site record is out of range, so Down may no
        // longer return to this form without a new lookup.
        job_taken_ = false;
        continue;
      }
    }
    ClearValues();
  }
}

// Asks until a number suits the operation, and returns true with the job state filled in. An add
// needs a number that is not on file and starts with a blank site; a modify or delete needs one
// that is, and loads its site, flag and customer.
bool JobSites::TakeJobNumber(Operation op) {
  for (;;) {
    const frame::FieldResult field = frame::EnterHelpBoxField(
        {.row = kCodeRow,
         .column = kJobColumn,
         .width = 10,
         .help = {kCodeHelp, op == Operation::kModify ? kSearchHelpLine : kCodeHelpLine},
         .required = true,
         .esc_leaves = true},
        job_held_.substr(0, 10));
    if (field.exit == FieldExit::kEsc) return false;
    if (field.exit == FieldExit::kUp) continue;
    // Down goes back to a form already begun, keeping the values typed there. A delete has no form
    // to return to, so Down is treated as Enter and the job is read afresh.
    if (field.exit == FieldExit::kDown && job_taken_ && op != Operation::kDelete) return true;
    const std::string text(records::TrimRight(field.text));

    if (op == Operation::kAdd) {
      const std::string job_no = PadTo(text, 10);
      job_held_ = text;
      job_taken_ = false;
      // Compared in its padded form, which is how InsertJobIndex stores the number. The key
      // reserved for deleted entries cannot serve as a job number.
      if (job_no == records::kDeletedKey) {
        frame::Con().Beep();
        continue;
      }
      const records::JobLookup found = records::FindJob(session_.data_dir, job_no);
      if (found.found) {
        frame::Con().Beep();
        // The number is taken, so the site already filed under it is shown while the field asks
        // again. It is blanked from site_ once a free number is accepted.
        site_ = found.site;
        ShowSite();
        continue;
      }
      job_held_ = job_no;
      job_taken_ = true;
      site_ = records::JobSiteRecord{};
      ShowSite();
      return true;
    }

    // Modify and delete: the job of that number, whatever customer it is filed under; a
    // number not on file opens this customer's job list at it.
    records::JobLookup found = records::FindJob(session_.data_dir, text);
    std::string held = text;
    if (!found.found) {
      const std::string picked =
          IndexSearch(session_, kJobsOfCustomer, customer_code_, text.substr(0, 10));
      DrawScreen();
      if (picked.empty()) continue;
      // The list returns ten characters of job number followed by ten of customer code; the lookup
      // wants the first part only.
      found = records::FindJob(session_.data_dir, picked.substr(0, 10));
      if (!found.found) {
        // Deleted on another terminal since the list was drawn.
        frame::Con().Beep();
        continue;
      }
      held = picked;
    }
    job_held_ = held;
    job_taken_ = true;
    job_flag_ = found.index.transactions_flag;
    // Taken from the index entry and not from customer_code_, since the typed number may belong to
    // another customer.
    job_customer_ = found.index.customer_code;
    site_ = found.site;
    ShowJobNumber();
    ShowSite();
    return true;
  }
}

// Returns true once the last field has been passed, with every value in site_. Nothing is written
// to disk here; the caller asks for acceptance first.
bool JobSites::EnterSiteFields(Operation op, int field) {
  while (field < kSiteFieldCount) {
    const SiteField& f = kSiteFields[field];
    const bool is_name = field == 0;
    const frame::FieldResult result = frame::EnterHelpBoxField(
        {.row = f.row,
         .column = kJobColumn,
         .width = f.width,
         .help = {f.help, f.required ? kRequiredHelp : kOptionalHelp},
         // The company name is never left empty: in a modify too an empty entry is
         // refused (Down keeps the stored name); the other fields keep theirs.
         .required = op == Operation::kAdd ? f.required : is_name,
         .blank_keeps = op == Operation::kModify && !is_name},
        site_.*f.value);
    if (result.exit == FieldExit::kUp) {
      if (is_name) return false;
      // Moving up skips the assignment below, so text typed in the field being left is not kept.
      --field;
      continue;
    }
    site_.*f.value = result.text;
    ++field;
  }
  return true;
}

// Esc in the menu returns to the customer field, and Esc in the customer field ends the program.
void JobSites::Interactive() {
  while (SelectCustomer()) JobMenu();
}

void JobSites::Picker(int mode, std::string_view customer_text, std::string_view job_text) {
  picker_ = true;
  const std::string chosen = IndexSearch(session_, mode, customer_text, job_text);
  // A pick is the answer at once. The list of all jobs also answers when nothing was picked,
  // because there is no single customer to add a job for. Otherwise leaving the list, or finding
  // it empty, leads on to the add form for the given customer.
  if (!chosen.empty() || mode == kAllJobs) {
    Answer(chosen);
    return;
  }
  customer_code_ = PadTo(customer_text, 10);
  LookUpCustomer();
  DrawScreen();
  Caption(kPickerAddCaption);
  // With picker_ set, RunOperation returns only with a value, so the fallback merely satisfies the
  // optional type it shares with the menu form.
  Answer(RunOperation(Operation::kAdd).value_or(""));
}

}  // namespace

void JobSiteMain(frame::Session& session, int mode, std::string_view customer_text,
                 std::string_view job_text) {
  JobSites program(session);
  // The test is on length: a customer text made of spaces is not empty and still starts the
  // picker.
  if (customer_text.empty()) {
    program.Interactive();
  } else {
    program.Picker(mode, customer_text, job_text);
  }
}

void JobSiteStart(frame::Session& session) {
  const std::string& tail = session.launch.tail;  // positions 21 to 41
  // Yields empty text for a part beyond the end of the tail, where substr would throw if the start
  // lay past the end. A tail cut short therefore reads as missing parts.
  const auto part = [&tail](size_t from, size_t count) {
    return from < tail.size() ? tail.substr(from, count) : std::string();
  };
  // One character of mode, ten of customer code, ten of job text. A tail of one character or none
  // leaves the customer empty and so starts the interactive form.
  const int mode = static_cast<int>(records::NumericValueRounded(part(0, 1)));
  JobSiteMain(session, mode, part(1, 10), part(11, 10));
}

}  // namespace sitenr
