// Bytes appended to an open file in large writes: the result file of a search and the
// spool of a report (the record layer's block writer).
#pragma once

#include "records/record_file.h"

namespace enquiry {

using BufferedWriter = records::BlockWriter;

}  // namespace enquiry
