// The history report: every record of the result file, in file order, one line each on
// pages headed by the owner's trading name, the report's title and the date; spooled,
// printed through the printer chooser, and the spool deleted.
#include <string>
#include <vector>

#include "enquiries/engine/buffered_writer.h"
#include "enquiries/engine/enquiry.h"
#include "frame/activity_log.h"
#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "frame/settings_files.h"
#include "platform/shared_file.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/record_file.h"

namespace enquiry {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The first page also carries the printer chooser's empty probe line.
constexpr int kFirstPageCounter = 6;
// One less than on the first page, which has the probe line to allow for.
constexpr int kLaterPageCounter = 5;

// Lays out the report as pages. Head must come first, then Record for each record, which breaks
// the page by itself, and End last.
class ReportPages {
 public:
  // The counter starts at 6 or 5 and runs up to this limit: a page length of 66 gives 59, so 53
  // records on the first page and 54 on each later one.
  ReportPages(const EnquiryProgram& program, const frame::Session& session, int list_mode,
              const std::string& owner_line, int32_t page_length, BufferedWriter& out)
      : program_(program),
        session_(session),
        list_mode_(list_mode),
        owner_line_(owner_line),
        limit_(page_length - 7),
        out_(out) {}

  void Head() {
    counter_ = continued_ ? kLaterPageCounter : kFirstPageCounter;
    frame::PrintedLines head;
    head.Text(owner_line_).At(35, program_.report_title).At(68, session_.launch.date_text);
    for (const std::string& line : head.lines()) Line(line);
    Line(std::string(79, '='));
    for (const std::string& line : program_.report_headings(list_mode_)) Line(line);
    Line(std::string(79, '='));
    continued_ = false;
  }
  void Record(const uint8_t* rec) {
    const std::string line = program_.report_line(list_mode_, rec);
    // Blanks out control bytes, the flag column's NUL among them, so that NUL is put back below
    // after a test on the unconverted line.
    std::string printed = frame::PrintableText(line);
    const int flag = program_.report_flag_column;
    if (flag >= 0 && static_cast<size_t>(flag) < line.size() && line[flag] == '\0') {
      printed[flag] = '\0';
    }
    Line(printed);
    ++counter_;
    // Tested after the record is written and without looking ahead: when the last record fills its
    // page, one more page with only a head follows.
    if (counter_ >= limit_) {
      // Must be set before Head, which picks the starting count by it and then clears it.
      continued_ = true;
      End();
      Head();
    }
  }
  // Line adds the line end after the form feed, so the next page begins with that line end.
  void End() { Line("\r\f"); }

 private:
  void Line(std::string_view text) {
    out_.Add(text);
    out_.Add(kLineEnd);
  }

  const EnquiryProgram& program_;
  const frame::Session& session_;
  int list_mode_;
  const std::string& owner_line_;
  int32_t limit_;
  BufferedWriter& out_;
  int32_t counter_ = 0;
  bool continued_ = false;
};

}  // namespace

void HistoryReport(const EnquiryProgram& program, const frame::Session& session, int list_mode) {
  const frame::SettingsStop stop = frame::SettingsStopBox("");
  const records::PrinterSettings settings = frame::ReadCheckedPrinterSettings(stop);
  const records::PrinterChoice choice = settings.ForDocument(records::DocumentKind::kReports);
  const records::OwnerDetailsFile owner = frame::ReadCheckedOwnerDetails(session.data_dir, stop);

  const std::string spool_path = session.WorkFile(program.spool_prefix);
  {
    // Truncating drops whatever an earlier run left under this name. The enclosing block closes
    // the spool before it is printed by its path.
    platform::SharedFile spool =
        platform::SharedFile::Open(spool_path, platform::Access::kWrite, platform::Deny::kNone,
                                   platform::Disposition::kCreateTruncate);
    BufferedWriter out(spool);
    ReportPages pages(program, session, list_mode, owner.trading_name(), settings.page_length, out);
    pages.Head();

    platform::SharedFile results;
    // Without a result file the report is still made, with a head and no records.
    if (records::OpenIfExists(session.WorkFile(program.scan.result_prefix), platform::Access::kRead,
                              platform::Deny::kNone, &results)) {
      // Steps by the result file's record length, which can differ from the data file's.
      records::BlockScan scan(results, program.scan.result_length,
                              records::ScanDirection::kForward);
      while (const uint8_t* rec = scan.Next()) pages.Record(rec);
    }
    pages.End();
    // Writes out the lines still buffered while the spool is open.
    out.Flush();
  }
  // Logged before the printer chooser runs, so the entry for the created report does not depend on
  // what is chosen there.
  frame::WriteLogRecord(session.data_dir, session.launch.user_no, program.report_log_text);
  frame::PrintSpoolFile(spool_path, choice, program.printed_log_text);
  platform::RemoveFile(spool_path);
}

}  // namespace enquiry
