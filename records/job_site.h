// The job-site files of `sitenr`: "sitenr.jo3" (one JobSiteRecord per job, never
// removed), the job index "sitenr.jo2" (JobIndexRecord, sorted by job number, deleted
// entries keyed "DELETED   " at the end) and its letter start file "sitenr.jo1".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/address_block.h"

namespace records {

inline constexpr char kJobLetterFile[] = "sitenr.jo1";
inline constexpr char kJobIndexFile[] = "sitenr.jo2";
inline constexpr char kJobSiteFile[] = "sitenr.jo3";

// 225 bytes: the CustomerRecord layout, holding a job site's details (upper case).
struct JobSiteRecord : AddressBlock {
  static constexpr size_t kLength = 225;

  // 0-221 (address_block.h): name is the company name at the site, personal_name the
  // contact there; notes_2 is never entered, only carried over on a rewrite.
  // 222-224: not used for job sites, content undefined; kept in `raw`.

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static JobSiteRecord Decode(const uint8_t* src);
};

// 25 bytes: one job in "sitenr.jo2". The key is the first 10 bytes.
struct JobIndexRecord {
  static constexpr size_t kLength = 25;

  std::string job_no;            // 0, 10: the key
  std::string customer_code;     // 10, 10
  int32_t site_record = 0;       // 20: record number in "sitenr.jo3"
  char transactions_flag = ' ';  // 24: blank when added; non-blank refuses a delete

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static JobIndexRecord Decode(const uint8_t* src);
};

// A job found by its number.
struct JobLookup {
  bool found = false;
  int32_t index_entry = 0;  // record number of the entry in "sitenr.jo2"
  JobIndexRecord index;     // the entry (job number, customer, site record)
  JobSiteRecord site;       // the site read from "sitenr.jo3"
};

// The job lookup of every reader: LookupByLetterIndex over "sitenr.jo1" and
// "sitenr.jo2" (25-byte entries) with the first 10 characters of `job_no` (padded to
// 10 when shorter), then the site record at `site_record` of "sitenr.jo3". Letter and
// index files are opened for reading denying writes, the site file denying nothing.
// Job files that do not exist yet read as empty: the job is not found. A job is found
// whatever customer it belongs to.
JobLookup FindJob(const std::string& data_dir, std::string_view job_no);

}  // namespace records
