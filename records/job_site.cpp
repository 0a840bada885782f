#include "records/job_site.h"

#include <algorithm>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/letter_index.h"

namespace records {

void JobSiteRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 30, name);
  PutText(dst + 30, 30, street);
  PutText(dst + 60, 30, suburb);
  PutText(dst + 90, 8, state);
  PutText(dst + 98, 8, postcode);
  PutText(dst + 106, 18, phone);
  PutText(dst + 124, 18, fax);
  PutText(dst + 142, 20, personal_name);
  PutText(dst + 162, 30, notes);
  PutText(dst + 192, 30, notes_2);
}

JobSiteRecord JobSiteRecord::Decode(const uint8_t* src) {
  JobSiteRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.name = GetText(src + 0, 30);
  r.street = GetText(src + 30, 30);
  r.suburb = GetText(src + 60, 30);
  r.state = GetText(src + 90, 8);
  r.postcode = GetText(src + 98, 8);
  r.phone = GetText(src + 106, 18);
  r.fax = GetText(src + 124, 18);
  r.personal_name = GetText(src + 142, 20);
  r.notes = GetText(src + 162, 30);
  r.notes_2 = GetText(src + 192, 30);
  return r;
}

void JobIndexRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 10, job_no);
  PutText(dst + 10, 10, customer_code);
  PutInt32(dst + 20, site_record);
  PutChar(dst + 24, transactions_flag);
}

JobIndexRecord JobIndexRecord::Decode(const uint8_t* src) {
  JobIndexRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.job_no = GetText(src + 0, 10);
  r.customer_code = GetText(src + 10, 10);
  r.site_record = GetInt32(src + 20);
  r.transactions_flag = GetChar(src + 24);
  return r;
}

JobLookup FindJob(const std::string& data_dir, std::string_view job_no) {
  JobLookup out;
  LetterIndexHit hit = LookupByLetterIndexRaw(data_dir, kJobFiles, JobIndexRecord::kLength,
                                              PadTo(job_no, kCodeWidth), JobSiteRecord::kLength,
                                              /*missing_reads_empty=*/true);
  if (hit.record_no == 0) return out;
  out.found = true;
  out.index_entry = hit.index_entry;
  out.index = JobIndexRecord::Decode(hit.index_bytes.data());
  out.site = JobSiteRecord::Decode(hit.data_bytes.data());
  return out;
}

}  // namespace records
