// The saves of the job files: the index rewrite after an add or a delete (with its
// progress box) and the rewrite of a site record after a modify.
#include <string>
#include <vector>

#include "frame/activity_log.h"
#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "platform/signals.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/job_index_rewrite.h"
#include "records/record_file.h"
#include "setup/sitenr/sitenr.h"

namespace sitenr {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;
using platform::OpenRequest;

constexpr frame::ColourPair kProgressColours{4, 15};

OpenRequest Request(const frame::Session& s, const char* name, Access access, Deny deny) {
  return {s.DataFile(name), access, deny, Disposition::kOpenOrCreate};
}

// The progress box of an index rewrite: "UPDATING", "DATA", the index's record count,
// and a running count.
class ProgressBox {
 public:
  explicit ProgressBox(int32_t records) {
    frame::SetColours(kProgressColours);
    frame::DrawBox(19, 30, 24, 50);
    frame::CentreText(20, "UPDATING");
    frame::CentreText(21, "DATA");
    frame::CentreText(22, " " + std::to_string(records));
  }
  void Count(int32_t n) {
    frame::SetColours(kProgressColours);
    frame::Con().Locate(23, 31);
    frame::Con().Print(std::string(19, ' '));
    frame::CentreText(23, " " + std::to_string(n));
  }
};

records::RewriteProgress ProgressOf(ProgressBox& box) {
  return [&box](int32_t n) { box.Count(n); };
}

}  // namespace

SaveOutcome InsertJobIndex(const frame::Session& session, std::string_view job_no,
                           std::string_view customer_code, const records::JobSiteRecord& site,
                           std::string_view log_text) {
  platform::SignalHold hold;
  frame::SaveLog log(session.data_dir, session.launch.user_no);
  std::vector<OpenRequest> requests = {
      Request(session, records::kJobLetterFile, Access::kReadWrite, Deny::kReadWrite),
      Request(session, records::kJobIndexFile, Access::kReadWrite, Deny::kReadWrite),
      Request(session, records::kJobSiteFile, Access::kWrite, Deny::kWrite)};
  log.AddTo(&requests);
  platform::Group group = platform::OpenGroup(requests);
  platform::SharedFile& letters = group[0];
  platform::SharedFile& index = group[1];
  platform::SharedFile& sites = group[2];

  // Looked up again under the hold: another terminal may have added the number since.
  if (records::FindLiveJobEntry(index, job_no) != 0) return SaveOutcome::kDuplicate;
  // The letter start file is read whole by the rewrite: one beyond its bound ends the
  // program on the damaged-file box before the site goes in (nothing is saved, should
  // the handler go on).
  if (!records::WithinRecordBound(letters, records::LetterStartRecord::kLength,
                                  records::kMostLetterSlots)) {
    return SaveOutcome::kGone;
  }

  records::JobIndexRecord entry;
  entry.job_no = records::PadTo(job_no, records::kCodeWidth);
  entry.customer_code = records::PadTo(customer_code, records::kCodeWidth);
  entry.transactions_flag = ' ';
  // The site goes in first, so that no index entry ever names a record not written.
  entry.site_record = records::AppendRecord(sites, site);
  sites.Sync();
  ProgressBox box(records::CountRecords(index, records::JobIndexRecord::kLength));
  records::InsertJobEntry(letters, index, entry, ProgressOf(box));
  log.Write(group, log_text);
  return SaveOutcome::kSaved;
}

SaveOutcome ModifyJobSite(const frame::Session& session, std::string_view job_no,
                          std::string_view customer_code, const records::JobSiteRecord& site,
                          std::string_view log_text) {
  platform::SignalHold hold;
  frame::SaveLog log(session.data_dir, session.launch.user_no);
  std::vector<OpenRequest> requests = {
      Request(session, records::kJobLetterFile, Access::kRead, Deny::kWrite),
      Request(session, records::kJobIndexFile, Access::kRead, Deny::kWrite),
      Request(session, records::kJobSiteFile, Access::kWrite, Deny::kWrite)};
  log.AddTo(&requests);
  platform::Group group = platform::OpenGroup(requests);
  records::JobIndexRecord found;
  if (records::FindLiveJobEntry(group[1], job_no, customer_code, &found) == 0) {
    return SaveOutcome::kGone;
  }
  const int32_t site_record = found.site_record;
  if (site_record < 1 ||
      site_record > records::CountRecords(group[2], records::JobSiteRecord::kLength)) {
    return SaveOutcome::kGone;
  }
  records::WriteRecord(group[2], site_record, site);
  log.Write(group, log_text);
  return SaveOutcome::kSaved;
}

SaveOutcome CompactJobIndex(const frame::Session& session, std::string_view job_no,
                            std::string_view customer_code, std::string_view log_text) {
  platform::SignalHold hold;
  frame::SaveLog log(session.data_dir, session.launch.user_no);
  std::vector<OpenRequest> requests = {
      Request(session, records::kJobLetterFile, Access::kReadWrite, Deny::kReadWrite),
      Request(session, records::kJobIndexFile, Access::kReadWrite, Deny::kReadWrite)};
  log.AddTo(&requests);
  platform::Group group = platform::OpenGroup(requests);
  records::JobIndexRecord found;
  const int32_t n = records::FindLiveJobEntry(group[1], job_no, customer_code, &found);
  if (n == 0) return SaveOutcome::kGone;
  if (found.transactions_flag != ' ') return SaveOutcome::kTransactions;
  ProgressBox box(records::CountRecords(group[1], records::JobIndexRecord::kLength));
  records::DeleteJobEntry(group[0], group[1], n, ProgressOf(box));
  log.Write(group, log_text);
  return SaveOutcome::kSaved;
}

}  // namespace sitenr
