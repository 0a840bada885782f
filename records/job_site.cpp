/*
 * Converts job-site and job index records between structs and their fixed-length file bytes, and
 * finds a job by its number. Decoding keeps the whole record in `raw` and encoding starts from it,
 * so bytes outside the named fields pass through a rewrite. FindJob decodes both halves of a
 * letter-index hit.
 */
#include "records/job_site.h"

#include <algorithm>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/letter_index.h"

namespace records {

void JobSiteRecord::EncodeTo(uint8_t* dst) const {
  // `raw` goes first: copied after the fields, it would put their old values back.
  std::copy(raw.begin(), raw.end(), dst);
  EncodeBlockTo(dst);
}

JobSiteRecord JobSiteRecord::Decode(const uint8_t* src) {
  JobSiteRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.DecodeBlockFrom(src);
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
  // record_no is also 0 when the index entry names no existing site record.
  if (hit.record_no == 0) return out;
  out.found = true;
  out.index_entry = hit.index_entry;
  out.index = JobIndexRecord::Decode(hit.index_bytes.data());
  out.site = JobSiteRecord::Decode(hit.data_bytes.data());
  return out;
}

}  // namespace records
