/*
 * Turns a customer code or job number into the address details to print, giving a blank party when
 * the lookup finds nothing, so callers need no separate failure path.
 */
#include "counter/documents/party_lookup.h"

#include "frame/edit_field.h"
#include "records/code_index.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/letter_index.h"

namespace documents {

Party NotFoundParty() {
  return Party{"",
               std::string(30, ' '),
               std::string(30, ' '),
               std::string(30, ' '),
               std::string(8, ' '),
               std::string(8, ' '),
               std::string(18, ' '),
               std::string(18, ' ')};
}

Party LookupCustomerParty(const std::string& data_dir, const std::string& code) {
  const records::LetterIndexHit hit = records::LookupByLetterIndexRaw(
      data_dir, records::kCustomerFiles, records::CodeIndexRecord::kLength, code,
      records::CustomerRecord::kLength, /*missing_reads_empty=*/true);
  // Record number 0 means not found, so the record's bytes are decoded only after this check.
  if (hit.record_no == 0) return NotFoundParty();
  return PartyOf(code, records::CustomerRecord::Decode(hit.data_bytes.data()));
}

Party LookupDeliveryParty(const std::string& data_dir, const std::string& job_no,
                          const std::string& deliver_code) {
  if (!frame::IsBlank(job_no)) {
    const records::JobLookup job = records::FindJob(data_dir, job_no);
    // A job number that isn't found ends the search; `deliver_code` is not tried in its place, as
    // it counts only when the job number is blank.
    if (!job.found) return NotFoundParty();
    return PartyOf(job_no, job.site);
  }
  return LookupCustomerParty(data_dir, deliver_code);
}

}  // namespace documents
