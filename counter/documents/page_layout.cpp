/*
 * Builds small text pieces and address blocks for the counter documents, each block adding six
 * rows straight to the caller's PrintedLines without touching a page counter, so the caller's
 * heading must allow for them.
 */
#include "counter/documents/page_layout.h"

#include "records/address_block.h"
#include "records/coding.h"

namespace documents {

std::string Leading(std::string_view text) {
  // Text of blanks alone ends with i at its size, which substr accepts and turns into an empty
  // string.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return std::string(text.substr(i));
}

std::string StatePostcode(const Party& p) {
  return std::string(records::TrimRight(p.state)) + "     " + p.postcode;
}

void AddressBlock(frame::PrintedLines& out, std::string_view title, const Party& p,
                  const std::string* job_no, size_t stars) {
  out.At(18, title).NewLine();
  out.At(17, std::string(stars, '*')).NewLine();
  out.At(17, p.name);
  // Null leaves the label out; an empty number still prints it.
  if (job_no != nullptr) out.At(55, "Job Number ").Text(*job_no);
  out.NewLine();
  out.At(17, p.street).NewLine();
  out.At(17, p.suburb).NewLine();
  out.At(17, StatePostcode(p)).NewLine();
}

void TwoColumnAddressBlock(frame::PrintedLines& out, std::string_view left_title,
                           const Party& left, std::string_view right_title, const Party& right,
                           size_t left_stars) {
  out.At(18, left_title).At(50, right_title).NewLine();
  out.At(17, std::string(left_stars, '*')).At(49, std::string(13, '*')).NewLine();
  // The right column meets 49 only when the left field is 30 wide (17 + 30 + 2). The state row
  // needs At because its trimmed state varies in width.
  out.At(17, left.name).Text("  ").Text(right.name).NewLine();
  out.At(17, left.street).Text("  ").Text(right.street).NewLine();
  out.At(17, left.suburb).Text("  ").Text(right.suburb).NewLine();
  out.At(17, StatePostcode(left)).At(49, StatePostcode(right)).NewLine();
}

Party PartyOf(const std::string& code, const records::AddressBlock& a) {
  return Party{code, a.name, a.street, a.suburb, a.state, a.postcode, a.phone, a.fax};
}

}  // namespace documents
