// The customer and job pick lists: one scrolling list in the list window, opened at
// the first entry not less than a search text. Only the rows on the screen are read.
#include <string>
#include <vector>

#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_index_rewrite.h"
#include "records/letter_index.h"
#include "records/record_file.h"
#include "setup/sitenr/sitenr.h"

namespace sitenr {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;
using platform::SharedFile;

constexpr std::string_view kJobListPrefix = "job.";
constexpr char kBar = '\xB3';

struct ListLayout {
  std::string_view title;
  std::vector<int> bars;  // columns of the separators inside the frame
};

const ListLayout& LayoutOf(int mode) {
  static const ListLayout customers{"Customer & Suppliers Index Search Section", {12, 43, 61}};
  static const ListLayout jobs_of_one{"Job Number Index Search Section", {12, 43, 71}};
  static const ListLayout all_jobs{"Job Number Index Search Section", {12, 23, 54}};
  if (mode == kCustomerMode) return customers;
  return mode == kAllJobs ? all_jobs : jobs_of_one;
}

// Puts `text` into `line` from column `col` (from 1), at most `width` characters.
void Put(std::string& line, int col, std::string_view text, size_t width) {
  text = text.substr(0, width);
  line.replace(static_cast<size_t>(col - 1), text.size(), text);
}

// A line of 80 characters with the bars of the layout and the frame's sides.
std::string BarsOnly(const ListLayout& layout) {
  std::string line(80, ' ');
  line[0] = kBar;
  line[79] = kBar;
  for (int c : layout.bars) line[static_cast<size_t>(c - 1)] = kBar;
  return line;
}

class PickList {
 public:
  PickList(const frame::Session& session, int mode, std::string_view customer_code,
           std::string_view search_text)
      : session_(session),
        mode_(mode),
        customer_code_(records::PadTo(customer_code, records::kCodeWidth)),
        search_(records::TrimRight(search_text)),
        layout_(LayoutOf(mode)) {}

  std::string Run() {
    if (mode_ != kCustomerMode && mode_ != kJobsOfCustomer && mode_ != kAllJobs) return {};
    if (!Open()) return {};
    live_ = records::CountLiveIndexEntries(*index_, entry_length_);
    if (live_ == 0) return {};
    list_top_ = FirstShown();
    DrawScreen();
    return Browse();
  }

 private:
  // Step 1 and 2: the files of the list; false when there is nothing to show.
  bool Open() {
    if (mode_ == kCustomerMode) {
      entry_length_ = records::CodeIndexRecord::kLength;
      group_ = platform::OpenGroup(
          {{session_.DataFile(records::kCustomerSin), Access::kRead, Deny::kWrite},
           {session_.DataFile(records::kCustomerIdx), Access::kRead, Deny::kWrite},
           {session_.DataFile(records::kCustomerDat), Access::kRead, Deny::kNone}});
      if (group_.size() != 3) return false;
      letters_ = &group_[0];
      index_ = &group_[1];
      data_ = &group_[2];
      return records::CountRecords(*index_, entry_length_) > 0;
    }
    entry_length_ = records::JobIndexRecord::kLength;
    BuildJobList(session_, customer_code_, mode_);
    list_ = SharedFile::Open(session_.WorkFile(kJobListPrefix), Access::kRead, Deny::kNone);
    index_ = &list_;
    if (records::CountRecords(list_, entry_length_) == 0) return false;
    records::OpenIfExists(session_.DataFile(records::kJobSiteFile), Access::kRead, Deny::kNone,
                          &sites_);
    data_ = &sites_;
    return true;
  }

  // Steps 4 and 5: the entry shown on the first row, the first from the start entry on
  // whose key is not less than the search text, or the last live one. The lists are in
  // key order, so it is found by a binary search of the index, not entry by entry.
  int32_t FirstShown() {
    int32_t n = 1;
    if (mode_ == kCustomerMode) {
      n = records::LetterStartEntry(*letters_, search_.substr(0, 1));
      if (n < 1 || n > live_) n = 1;
    }
    const std::string_view search = search_;
    return records::FirstNotBefore(*index_, entry_length_, n, live_ - 1, [&](const uint8_t* e) {
      return std::string_view(reinterpret_cast<const char*>(e), records::kCodeWidth) < search;
    });
  }

  // The list line of entry n (80 characters, the bars included).
  std::string LineOf(int32_t n) {
    std::string line = BarsOnly(layout_);
    if (mode_ == kCustomerMode) {
      records::CodeIndexRecord entry;
      records::ReadRecord(*index_, n, &entry);
      records::CustomerRecord c;
      records::ReadRecord(*data_, entry.record_no, &c);
      Put(line, 2, entry.code, 10);
      Put(line, 13, c.name, 30);
      Put(line, 44, c.personal_name, 17);
      Put(line, 62, c.phone, 18);
      return line;
    }
    records::JobIndexRecord entry;
    records::ReadRecord(*index_, n, &entry);
    records::JobSiteRecord site;
    records::ReadRecord(*data_, entry.site_record, &site);
    Put(line, 2, entry.job_no, 10);
    if (mode_ == kAllJobs) {
      Put(line, 13, entry.customer_code, 10);
      Put(line, 24, site.street, 30);
      Put(line, 55, site.suburb, 25);
    } else {
      Put(line, 13, site.street, 30);
      Put(line, 44, site.suburb, 27);
      Put(line, 72, site.state, 8);
    }
    return line;
  }

  std::string ResultOf(int32_t n) {
    if (mode_ == kCustomerMode) {
      records::CodeIndexRecord entry;
      records::ReadRecord(*index_, n, &entry);
      return entry.code;
    }
    records::JobIndexRecord entry;
    records::ReadRecord(*index_, n, &entry);
    return entry.job_no + entry.customer_code;
  }

  void DrawScreen() {
    platform::Console& con = frame::Con();
    frame::TitleBar(layout_.title, session_.launch.date_text);
    frame::SetColours(frame::kHeadingColours);
    for (int row : {2, 3}) {
      con.Locate(row, 1);
      con.Print(std::string(80, ' '));
    }
    if (mode_ == kCustomerMode) {
      con.Locate(3, 3), con.Print("Code");
      con.Locate(3, 14), con.Print("Company Name");
      con.Locate(3, 45), con.Print("Personal Name");
      con.Locate(3, 66), con.Print("Phone");
    } else if (mode_ == kAllJobs) {
      con.Locate(2, 3), con.Print("           Customer");
      con.Locate(3, 3), con.Print("Jobnumber   Code        Street Address                Suburb");
    } else {
      con.Locate(3, 3), con.Print("Job Code");
      con.Locate(3, 14);
      con.Print("Street Address                 Suburb                      State");
    }
    frame::SetColours(frame::kListFrameColours);
    frame::DrawBox(4, 1, 24, 80);
    for (int c : layout_.bars) {
      con.Locate(4, c), con.Print("\xC2");
      con.Locate(24, c), con.Print("\xC1");
    }
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        mode_ == kCustomerMode
                            ? "Move the cursor to pick then press <ENTER> or <ESC> to quit"
                            : "Move the cursor to pick then press <ENTER> or <ESC> to ADD NEW "
                              "CUSTOMER");
    DrawPage();
  }

  // Row r (1 to 19) of the window, for the entry list_top_ + r - 1.
  void DrawRow(int r, bool highlighted) {
    const int32_t n = list_top_ + r - 1;
    std::string line;
    if (n <= live_) {
      line = LineOf(n);
    } else if (n == live_ + 1) {
      line = std::string(1, kBar) + " " + std::string(32, '*') + " End of File " +
             std::string(32, '*') + std::string(1, kBar);
    } else {
      line = BarsOnly(layout_);
    }
    platform::Console& con = frame::Con();
    frame::SetColours(frame::kListFrameColours);
    con.Locate(frame::kListTop + r - 1, 1);
    con.Print(line);
    if (highlighted) {
      frame::SetColours(frame::kCurrentLineColours);
      con.Locate(frame::kListTop + r - 1, 2);
      con.Print(line.substr(1, 78));
    }
  }

  void DrawPage() {
    for (int r = 1; r <= frame::kListLines; ++r) DrawRow(r, r == list_row_);
  }

  std::string Browse() {
    platform::Console& con = frame::Con();
    for (;;) {
      while (con.PollKey()) {
      }
      const platform::Key key = con.WaitKey();
      const int32_t current = list_top_ + list_row_ - 1;
      if (key == platform::kKeyUp) {
        if (list_row_ > 1) {
          DrawRow(list_row_, false);
          DrawRow(--list_row_, true);
        } else if (list_top_ == 1) {
          con.Beep();
        } else {
          DrawRow(1, false);
          frame::ScrollListDown();
          --list_top_;
          DrawRow(1, true);
        }
      } else if (key == platform::kKeyDown) {
        if (current >= live_) {
          con.Beep();
        } else if (list_row_ == frame::kListLines) {
          DrawRow(list_row_, false);
          frame::ScrollListUp();
          ++list_top_;
          DrawRow(list_row_, true);
        } else {
          DrawRow(list_row_, false);
          DrawRow(++list_row_, true);
        }
      } else if (key == platform::kKeyPageUp) {
        list_row_ = 1;
        if (list_top_ == 1) con.Beep();
        list_top_ = std::max<int32_t>(1, list_top_ - frame::kListLines);
        DrawPage();
      } else if (key == platform::kKeyPageDown) {
        list_row_ = 1;
        if (list_top_ + frame::kListLines > live_) {
          con.Beep();
          list_top_ = live_;
        } else {
          list_top_ += frame::kListLines;
        }
        DrawPage();
      } else if (key == platform::kKeyEnter) {
        return ResultOf(current);
      } else if (key == platform::kKeyEsc) {
        return {};
      } else {
        con.Beep();
      }
    }
  }

  const frame::Session& session_;
  int mode_;
  std::string customer_code_;
  std::string search_;
  const ListLayout& layout_;
  platform::Group group_;      // the customer files (customer list)
  SharedFile list_, sites_;    // the job list file and the site file (job lists)
  SharedFile* letters_ = nullptr;
  SharedFile* index_ = nullptr;
  SharedFile* data_ = nullptr;
  size_t entry_length_ = 0;
  int32_t live_ = 0;
  int32_t list_top_ = 1;
  int list_row_ = 1;
};

}  // namespace

void BuildJobList(const frame::Session& session, std::string_view customer_code, int mode) {
  // The list is written over what the file held and then cut to its own length, which
  // ends as if it had been made empty first. Emptying it first would give its blocks
  // back and take new ones, and the next flush on the disk (the picker's answer) would
  // wait for the whole list to be written out.
  SharedFile list = SharedFile::Open(session.WorkFile(kJobListPrefix), Access::kWrite,
                                     Deny::kNone, Disposition::kOpenOrCreate);
  uint64_t length = 0;
  SharedFile index;
  if ((mode == kJobsOfCustomer || mode == kAllJobs) &&
      records::OpenIfExists(session.DataFile(records::kJobIndexFile), Access::kRead,
                            Deny::kWrite, &index)) {
    constexpr size_t kEntry = records::JobIndexRecord::kLength;
    if (mode == kAllJobs) {
      // Every entry as it is stored: a copy of the index's whole entries.
      const uint64_t whole = static_cast<uint64_t>(records::CountRecords(index, kEntry)) * kEntry;
      length = list.CopyFrom(index, 0, whole, 0);
    } else {
      // The customer's entries, in index order.
      constexpr size_t kCustomerCodeAt = 10;
      records::BlockScan scan(index, kEntry, records::ScanDirection::kForward);
      scan.Where(kCustomerCodeAt, records::PadTo(customer_code, records::kCodeWidth));
      records::BlockWriter out(list);
      while (const uint8_t* entry = scan.Next()) out.Add(entry, kEntry);
      out.Flush();
      length = out.position();
    }
  }
  if (list.Size() != length) list.Truncate(length);
}

std::string IndexSearch(const frame::Session& session, int mode, std::string_view customer_code,
                        std::string_view search_text) {
  return PickList(session, mode, customer_code, search_text).Run();
}

}  // namespace sitenr
