/*
 * Fetches customer and job-site details for the full view's panels and writes values on the
 * console. LookupMemory turns a stored address into fixed-width details and keeps the last ones
 * found, so an unchanged code needs no second read. FullView sends its dates and panels through
 * Put, which remembers each position's width so that a shorter value blanks out a longer one.
 */
#include "enquiries/engine/full_view.h"

#include <algorithm>

#include "frame/pictures.h"
#include "platform/console.h"
#include "records/code_index.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/letter_index.h"

namespace enquiry {
namespace {

// Cuts as well as pads, so the result has exactly `width` characters.
std::string Padded(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// The order must follow the fields of PartyDetails, and the widths those of Blank, so that either
// form covers the same positions on the screen.
PartyDetails DetailsOf(const records::AddressBlock& a) {
  return {Padded(a.name, 30),    Padded(a.street, 30), Padded(a.suburb, 30), Padded(a.state, 8),
          Padded(a.postcode, 8), Padded(a.phone, 18),  Padded(a.fax, 18)};
}

// The customer's details, or blanks when the customer files do not hold the code.
bool LookUpCustomer(const frame::Session& session, std::string_view code, PartyDetails* out) {
  records::CustomerRecord rec;
  if (records::LookupByLetterIndex(session.data_dir, records::kCustomerFiles,
                                   records::CodeIndexRecord::kLength, code, &rec) != 0) {
    *out = DetailsOf(rec);
    return true;
  }
  *out = PartyDetails::Blank();
  return false;
}

}  // namespace

PartyDetails PartyDetails::Blank() {
  return {std::string(30, ' '), std::string(30, ' '), std::string(30, ' '), std::string(8, ' '),
          std::string(8, ' '),  std::string(18, ' '), std::string(18, ' ')};
}

const PartyDetails& LookupMemory::Customer(const frame::Session& session, std::string_view code,
                                           bool* looked_up) {
  const bool look = customer_code_.empty() || customer_code_ != code;
  if (look) {
    // A failed look-up leaves blank details and an empty remembered code, which makes the next
    // call read the files again.
    customer_code_ = LookUpCustomer(session, code, &customer_) ? std::string(code) : "";
  }
  if (looked_up) *looked_up = look;
  return customer_;
}

const PartyDetails& LookupMemory::Job(const frame::Session& session, std::string_view job_no,
                                      bool force) {
  if (force || job_no_.empty() || job_no_ != job_no) {
    const records::JobLookup found = records::FindJob(session.data_dir, job_no);
    if (found.found) {
      job_ = DetailsOf(found.site);
      job_no_ = std::string(job_no);
    } else {
      job_ = PartyDetails::Blank();
      job_no_.clear();
    }
  }
  return job_;
}

PartyDetails LookupMemory::DeliverTo(const frame::Session& session, std::string_view code) {
  // The next Job call must read again even for the same number, since the panel now shows a
  // customer.
  job_no_.clear();
  PartyDetails details;
  LookUpCustomer(session, code, &details);
  return details;
}

void FullView::Put(int row, int column, std::string_view text, size_t width) {
  size_t& drawn = drawn_[{row, column}];
  std::string padded(text);
  // The old width is used here before the next line replaces it: with width 0, "12" after "123456"
  // is printed as six characters, and 2 is then remembered.
  padded.resize(std::max({text.size(), width, drawn}), ' ');
  drawn = std::max(text.size(), width);
  frame::Con().Locate(row, column);
  frame::Con().Print(padded);
}

void FullView::PutDate(int row, int column, int32_t yyyymmdd) {
  Put(row, column, frame::ViewDateForm(yyyymmdd), kDateWidth);
}

void FullView::PutParty(int top, const PartyDetails& d) {
  Put(top, 48, d.name);
  Put(top + 1, 48, d.street);
  Put(top + 2, 48, d.suburb);
  Put(top + 3, 48, d.state);
  Put(top + 3, 60, d.postcode);
  Put(top + 4, 53, d.phone);
  Put(top + 5, 53, d.fax);
}

}  // namespace enquiry
