// The customer and delivery details a document prints, looked up the one way for the
// first print and for every reprint, so that both show the same block.
#pragma once

#include <string>

#include "counter/documents/pages.h"

namespace documents {

// What a document prints for a customer, job site or delivery customer that is not
// found: an empty code and every detail blank to its full width.
Party NotFoundParty();

// A customer (or supplier) of `code` through the customer files of `data_dir` (files
// that are missing read as empty): its details, or NotFoundParty().
Party LookupCustomerParty(const std::string& data_dir, const std::string& code);

// The delivery side of a docket or return line: the job site of `job_no` when it is not
// blank (the job number as its code), else the customer named by `deliver_code` (a
// returned line's "Cleared" names none); NotFoundParty() when not found.
Party LookupDeliveryParty(const std::string& data_dir, const std::string& job_no,
                          const std::string& deliver_code);

}  // namespace documents
