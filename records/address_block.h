// The first 222 bytes of the 225-byte customer layout: who and where, how to reach
// them, and two lines of notes. A job site's record in "sitenr.jo3" is the same layout,
// so customers and job sites share this block and its codec.
#pragma once

#include <cstdint>
#include <string>

namespace records {

struct AddressBlock {
  static constexpr size_t kBlockLength = 222;

  std::string name;           // 0, 30: customer, supplier or company name at the site
  std::string street;         // 30, 30
  std::string suburb;         // 60, 30
  std::string state;          // 90, 8
  std::string postcode;       // 98, 8
  std::string phone;          // 106, 18
  std::string fax;            // 124, 18
  std::string personal_name;  // 142, 20: the contact person
  std::string notes;          // 162, 30
  std::string notes_2;        // 192, 30

  // Writes / reads bytes 0-221 of a record.
  void EncodeBlockTo(uint8_t* dst) const;
  void DecodeBlockFrom(const uint8_t* src);
};

}  // namespace records
