// What a program's full-view hook writes with: the values at their places, and the
// look-up memory that fills the customer and job-site panels. The memory keeps the last
// customer code and the last job number looked up with their details, so stepping
// through the lines of one docket or invoice reads the customer and job files once;
// both are forgotten each time the view is opened from the list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "frame/session.h"

namespace enquiry {

// The seven details of a panel, blank-padded to their widths (30, 30, 30, 8, 8, 18, 18);
// all blanks when the code was not found.
struct PartyDetails {
  std::string name, street, suburb, state, postcode, phone, fax;
  static PartyDetails Blank();
};

class LookupMemory {
 public:
  void Clear() {
    customer_code_.clear();
    job_no_.clear();
  }
  // The customer's details: looked up in the customer files when `code` differs from
  // the code remembered (a code not found is remembered as the empty code, so it is
  // looked up again next time). *looked_up tells whether the files were read.
  const PartyDetails& Customer(const frame::Session& session, std::string_view code,
                               bool* looked_up = nullptr);
  // The job site's details: looked up by the job number alone when `job_no` differs from
  // the number remembered, or always when `force`.
  const PartyDetails& Job(const frame::Session& session, std::string_view job_no, bool force);
  // A deliver-to customer's details, looked up every time; the remembered job number is
  // forgotten (the delivery panel no longer holds a job site).
  PartyDetails DeliverTo(const frame::Session& session, std::string_view code);

 private:
  std::string customer_code_, job_no_;
  PartyDetails customer_, job_;
};

class FullView {
 public:
  FullView(const frame::Session& session, LookupMemory& memory)
      : session_(session), memory_(memory) {}

  const frame::Session& session() const { return session_; }
  LookupMemory& memory() { return memory_; }

  // Writes `text` at (row, column) in the current colours (15 on 1 while a record is
  // shown), blank-padded to the wider of `width` (the field's whole width; the text's
  // own when 0) and the width of what this view wrote at (row, column) last. The view
  // shows only the record in view: a value narrower than the one before it (a zero
  // date after a real one, an amount after one printed whole past its picture after
  // a "%") leaves nothing of the one before beside it.
  void Put(int row, int column, std::string_view text, size_t width = 0);
  // The positions of a dd-mm-yyyy date.
  static constexpr size_t kDateWidth = 10;
  // A stored date as dd-mm-yyyy in the full views' own form (0, no date, as "0--0";
  // frame::ViewDateForm), in a field of the form's full 10 positions.
  void PutDate(int row, int column, int32_t yyyymmdd);
  // A panel's details: name, street, suburb and state on rows top to top + 3 at column
  // 48, the postcode at (top + 3, 60), phone and fax at column 53 of rows top + 4 and
  // top + 5.
  void PutParty(int top, const PartyDetails& details);

 private:
  const frame::Session& session_;
  LookupMemory& memory_;
  // The width of what was written last at each (row, column) since the view was drawn.
  std::map<std::pair<int, int>, size_t> drawn_;
};

}  // namespace enquiry
