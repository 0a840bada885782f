// sitenr: the job numbers of each customer with their site addresses. Started by the
// launcher it keeps them (add, modify, delete); started by another program with a job
// picking mode it is the job picker and answers in the picker hand-off file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/session.h"
#include "records/job_site.h"

namespace sitenr {

// The picker modes of position 21 of a 41-character launch line.
inline constexpr int kCustomerMode = 0;  // the customer list; Esc falls to the add form
inline constexpr int kJobsOfCustomer = 1;
inline constexpr int kAllJobs = 3;

// The start-up after the frame's: splits the launch line and runs JobSiteMain.
void JobSiteStart(frame::Session& session);

// The whole program. `customer_text` empty: the interactive maintenance (20-character
// launch line). Otherwise the picker: the list of `mode` opened at `job_text`, and where
// it gives nothing, the add form for `customer_text`. The answer line is written to
// the hand-off file wherever one is due.
void JobSiteMain(frame::Session& session, int mode, std::string_view customer_text,
                 std::string_view job_text);

// The customer list (mode 0: the code, 10 characters), the jobs of `customer_code`
// (mode 1) or of every customer (mode 3: job number and customer code, 20 characters),
// opened at the first entry not less than `search_text`. Empty when the operator
// leaves with Esc, when there is nothing to show (then no list is drawn), or for any
// other mode.
std::string IndexSearch(const frame::Session& session, int mode, std::string_view customer_code,
                        std::string_view search_text);

// The job list file "job." + suffix in the current directory: created empty, then every
// entry of "sitenr.jo2" in index order whose customer is `customer_code` (mode 1), or
// every entry (mode 3); nothing for other modes. Deleted entries are copied too, so
// they stay at the end. A missing job index reads as empty.
void BuildJobList(const frame::Session& session, std::string_view customer_code, int mode);

// The saves, each under one group of the job files taken in the global order, with
// the hang-up, interrupt and termination signals held off while it is held. None of
// them writes the activity log (the caller does, once the files are released).

enum class SaveOutcome {
  kSaved,
  kDuplicate,     // the job number is live already (another terminal added it)
  kGone,          // the job is no longer a live job of this customer
  kTransactions,  // the job's transactions flag is set: it cannot be deleted
};

// Each save writes `log_text` to the user's activity log in the same group as its
// files: the record is there exactly when the save is.
// Appends the site record and inserts the job into the index, unless the number is
// taken (then nothing is written).
SaveOutcome InsertJobIndex(const frame::Session& session, std::string_view job_no,
                           std::string_view customer_code, const records::JobSiteRecord& site,
                           std::string_view log_text);
// Rewrites the site record of job `job_no`, found again under the customer it is filed
// under (`customer_code`, which need not be the customer on the screen).
SaveOutcome ModifyJobSite(const frame::Session& session, std::string_view job_no,
                          std::string_view customer_code, const records::JobSiteRecord& site,
                          std::string_view log_text);
// Deletes job `job_no`, filed under `customer_code`, from the index and compacts it; the
// site record stays.
SaveOutcome CompactJobIndex(const frame::Session& session, std::string_view job_no,
                            std::string_view customer_code, std::string_view log_text);

}  // namespace sitenr
