// Fixture companies of the whole-program tests: customer and product files
// written through the records layer into a test terminal's data directory, and
// records read back from the files a run leaves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/customer.h"
#include "records/job_site.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace e2e {

// The whole records of a file's bytes, in file order.
template <class R>
std::vector<R> DecodeAll(const std::string& bytes) {
  std::vector<R> out;
  for (size_t off = 0; off + R::kLength <= bytes.size(); off += R::kLength) {
    out.push_back(R::Decode(reinterpret_cast<const uint8_t*>(bytes.data() + off)));
  }
  return out;
}

// "products.dat" in the order given, "products.idx" sorted with "products.sin" to
// match, and for each category file n "p" + n + ".dat" with its index, holding that
// category's products in the reverse order of "products.dat" (so a copy is found
// through its own index, not by the main record number).
void WriteProducts(const e2e::Terminal& t, const std::vector<records::ProductRecord>& products);

// "customer.dat" in the order given (code, record), "customer.idx" sorted and
// "customer.sin" to match.
void WriteCustomers(const e2e::Terminal& t,
                    const std::vector<std::pair<std::string, records::CustomerRecord>>& customers);

// The job-site files: "sitenr.jo3" with the sites in the order given, "sitenr.jo2"
// sorted by job number (each entry naming its customer) and "sitenr.jo1" to match.
struct JobSite {
  std::string job_no;
  std::string customer_code;
  records::JobSiteRecord site;
};
void WriteJobSites(const e2e::Terminal& t, const std::vector<JobSite>& jobs);

// The record of product `code` in the bytes of a product file; a test failure and an
// empty record when it is not there.
records::ProductRecord FindProduct(const std::string& bytes, std::string_view code);

}  // namespace e2e
