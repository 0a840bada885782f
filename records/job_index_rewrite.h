// The in-place rewrites of the job index "sitenr.jo2" and its letter start file
// "sitenr.jo1", made by the job-site maintenance under one group holding both files
// for reading and writing, denying everything.
//
// Each rewrite is ordered so that a program stopped after any single write (killed,
// power gone) leaves every live job findable by the letter-index lookup, and at worst
// one entry shown twice:
//   1. every slot of the letter start file is set free, from slot 1 on, so that a
//      lookup scans the index from entry 1 while it changes;
//   2. the entries that move are moved one block at a time (from the last backwards on
//      an insert, from the first forwards on a delete), so that after each write the
//      live entries are all present and in order, one of them perhaps twice, and no
//      deleted entry lies among them;
//   3. the letter slots are written again from slot 1 on;
//   4. both files are flushed to the disk.
// The index never shrinks; the letter start file never shortens. The index is read in
// blocks, never whole, however long it is; the letter start file is read whole and has
// its bound (kMostLetterSlots).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/shared_file.h"
#include "records/job_site.h"

namespace records {

// Called after each entry is read or written, with the running count.
using RewriteProgress = std::function<void(int32_t count)>;

// The entry number (from 1) of the first live entry of the open job index whose job
// number is `job_no` (10 characters) and, unless `customer_code` is empty, whose customer
// is `customer_code`, read in blocks from entry 1; 0 when there is none. The entry goes
// to *found when it is given.
int32_t FindLiveJobEntry(platform::SharedFile& index, std::string_view job_no,
                         std::string_view customer_code = {}, JobIndexRecord* found = nullptr);

// Inserts `entry` (its job number live from now on) before the first entry that is
// deleted or has a greater job number: the entries from there on move up one record,
// from the last backwards, then `entry` is written into the gap, then the letter slots
// are rebuilt. Returns false, writing nothing, when the job number is already live, or
// when the letter start file is beyond its bound (named to the handler as damaged).
bool InsertJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    const JobIndexRecord& entry, const RewriteProgress& progress = {});

// Deletes live entry `entry_no`: the live entries after it move down one record, front
// to back, then the entry keyed "DELETED   " (customer and site record kept) is written
// after the last live one, then the letter slots are rebuilt. The index keeps its
// length. False, writing nothing, when `entry_no` is not a live entry or the letter
// start file is beyond its bound.
bool DeleteJobEntry(platform::SharedFile& letters, platform::SharedFile& index,
                    int32_t entry_no, const RewriteProgress& progress = {});

}  // namespace records
