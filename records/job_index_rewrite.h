// The in-place rewrites of the job index "sitenr.jo2" and its letter start file
// "sitenr.jo1", made by the job-site maintenance under one group holding both files
// for reading and writing, denying everything.
//
// Each rewrite is ordered so that a program stopped after any single write (killed,
// power gone) leaves every live job findable by the letter-index lookup, and at worst
// one entry shown twice:
//   1. every slot of the letter start file is set free, from slot 1 on, so that a
//      lookup scans the index from entry 1 while it changes;
//   2. the index is rewritten one entry at a time so that after each write the live
//      entries are all present and in order, and no deleted entry lies among them;
//   3. the letter slots are written again from slot 1 on;
//   4. both files are flushed to the disk.
// The index never shrinks; the letter start file never shortens.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/shared_file.h"
#include "records/job_site.h"

namespace records {

// Called after each entry is read or written, with the running count.
using RewriteProgress = std::function<void(int32_t count)>;

// The whole job index, in file order.
std::vector<JobIndexRecord> ReadJobIndex(platform::SharedFile& index);

// The entry number (from 1) of the live entry of `entries` whose job number is
// `job_no` (10 characters) and, unless `customer_code` is empty, whose customer is
// `customer_code`; 0 when there is none.
int32_t FindLiveJobEntry(const std::vector<JobIndexRecord>& entries, std::string_view job_no,
                         std::string_view customer_code = {});

// Inserts `entry` (its job number live from now on) before the first entry that is
// deleted or has a greater job number: the entries from there on move up one record,
// from the last backwards, then `entry` is written into the gap, then the letter slots
// are rebuilt. Returns false, writing nothing, when the job number is already live.
bool InsertJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    const JobIndexRecord& entry, const RewriteProgress& progress = {});

// Deletes live entry `entry_no`: the live entries after it move down one record, front
// to back, then the entry keyed "DELETED   " (customer and site record kept) is written
// after the last live one, then the letter slots are rebuilt. The index keeps its
// length. False, writing nothing, when `entry_no` is not a live entry.
bool DeleteJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    int32_t entry_no, const RewriteProgress& progress = {});

}  // namespace records
