/*
 * Turns lists of records into the data, index and letter-start files of a test terminal's data
 * directory, and finds one product in the bytes of a file read back. Products and customers share
 * a helper that builds a sorted index from codes listed in data-file order; the job-site writer
 * builds its own, whose entries also name a customer. Data files keep the caller's order, so just
 * the indexes know the sorted one.
 */
#include "tests/e2e/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "records/code_index.h"
#include "records/coding.h"

namespace e2e {

namespace {

// A code index over (code, record number) pairs, sorted by code, and its letter starts.
void WriteIndex(const e2e::Terminal& t, const std::string& index_file, const std::string* sin_file,
                const std::vector<std::string>& codes) {
  std::vector<records::CodeIndexRecord> index;
  for (size_t i = 0; i < codes.size(); ++i) {
    records::CodeIndexRecord e;
    e.code = records::PadTo(codes[i], records::kCodeWidth);
    // Record numbers count from 1 and are given before the sort, so an entry still points at its
    // place in the data file afterwards: codes B, A become the entries A with 2 and B with 1.
    e.record_no = static_cast<int32_t>(i + 1);
    index.push_back(e);
  }
  // The codes are already padded to one width here. Equal codes may land in either order, since
  // std::sort is not stable.
  std::sort(index.begin(), index.end(), [](auto& a, auto& b) { return a.code < b.code; });
  t.WriteDataFile(index_file, records::test::Image(index));
  if (sin_file == nullptr) return;
  std::vector<std::string> keys;
  for (const auto& e : index) keys.push_back(e.code);
  t.WriteDataFile(*sin_file, records::test::Image(records::LetterStartsFor(keys, 2)));
}

}  // namespace

void WriteProducts(const e2e::Terminal& t, const std::vector<records::ProductRecord>& products) {
  t.WriteDataFile(records::kProductsDat, records::test::Image(products));
  std::vector<std::string> codes;
  for (const auto& p : products) codes.push_back(p.product_code);
  const std::string sin = records::kProductsSin;
  WriteIndex(t, records::kProductsIdx, &sin, codes);

  std::map<int, std::vector<records::ProductRecord>> by_category;
  // Walking backwards gives a copy a different record number from its original: A, B, C in one
  // category are 1, 2, 3 in the main file and 3, 2, 1 in the category file. A category without
  // products gets no files.
  for (auto it = products.rbegin(); it != products.rend(); ++it) {
    by_category[it->category_file_no].push_back(*it);
  }
  for (const auto& [n, copies] : by_category) {
    std::vector<std::string> copy_codes;
    for (const auto& p : copies) copy_codes.push_back(p.product_code);
    t.WriteDataFile(records::CategoryDataFile(n), records::test::Image(copies));
    // A null letter-start name makes the helper stop after the index.
    WriteIndex(t, records::CategoryIndexFile(n), nullptr, copy_codes);
  }
}

void WriteCustomers(const e2e::Terminal& t,
                    const std::vector<std::pair<std::string, records::CustomerRecord>>& customers) {
  std::vector<records::CustomerRecord> data;
  std::vector<std::string> codes;
  for (const auto& [code, rec] : customers) {
    codes.push_back(code);
    data.push_back(rec);
  }
  t.WriteDataFile(records::kCustomerDat, records::test::Image(data));
  const std::string sin = records::kCustomerSin;
  WriteIndex(t, records::kCustomerIdx, &sin, codes);
}

void WriteJobSites(const e2e::Terminal& t, const std::vector<JobSite>& jobs) {
  std::vector<records::JobSiteRecord> sites;
  std::vector<records::JobIndexRecord> index;
  for (size_t i = 0; i < jobs.size(); ++i) {
    sites.push_back(jobs[i].site);
    records::JobIndexRecord e;
    e.job_no = records::PadTo(jobs[i].job_no, records::kCodeWidth);
    e.customer_code = records::PadTo(jobs[i].customer_code, records::kCodeWidth);
    e.site_record = static_cast<int32_t>(i + 1);
    index.push_back(e);
  }
  // The site record number travels with its entry through the sort, so the sites themselves stay
  // in the order given.
  std::sort(index.begin(), index.end(), [](auto& a, auto& b) { return a.job_no < b.job_no; });
  std::vector<std::string> keys;
  for (const auto& e : index) keys.push_back(e.job_no);
  t.WriteDataFile(records::kJobSiteFile, records::test::Image(sites));
  t.WriteDataFile(records::kJobIndexFile, records::test::Image(index));
  t.WriteDataFile(records::kJobLetterFile, records::test::Image(records::LetterStartsFor(keys, 2)));
}

// Compares against the padded code, as the records hold it, and takes the first match in file
// order. ADD_FAILURE does not end the test, so the caller goes on with the empty record.
records::ProductRecord FindProduct(const std::string& bytes, std::string_view code) {
  for (const records::ProductRecord& p : DecodeAll<records::ProductRecord>(bytes)) {
    if (p.product_code == records::PadTo(code, records::kCodeWidth)) return p;
  }
  ADD_FAILURE() << code << " is not in the product file";
  return {};
}

}  // namespace e2e
