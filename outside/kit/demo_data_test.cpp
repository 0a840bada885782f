// The demo tables fit the record fields they are written to: a text longer than its
// field would be cut without a word, and a code would no longer be unique.
#include "outside/kit/demo_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/edit_field.h"

namespace outside {
namespace {

void Fits(std::string_view text, size_t width, const std::string& what) {
  EXPECT_LE(text.size(), width) << what << ": \"" << text << "\"";
  EXPECT_EQ(frame::UpperCase(text), text) << what;
}

// The address block that customers and job sites share (one 225-byte layout).
template <class Demo>
void AddressFits(const Demo& d, const std::string& what) {
  Fits(d.name, 30, what);
  Fits(d.street, 30, what);
  Fits(d.suburb, 30, what);
  Fits(d.state, 8, what);
  Fits(d.postcode, 8, what);
  Fits(d.phone, 18, what);
  Fits(d.contact, 20, what);
  Fits(d.notes, 30, what);
}

TEST(DemoData, EveryTextFitsItsFieldAndCodesAreUnique) {
  std::set<std::string_view> customers;
  for (const DemoCustomer& c : DemoCustomers()) {
    const std::string w(c.code);
    Fits(c.code, 10, w);
    AddressFits(c, w);
    Fits(c.fax, 18, w);
    EXPECT_TRUE(customers.insert(c.code).second) << w;
  }
  std::set<int32_t> files;
  for (const DemoSubCategory& s : DemoSubCategories()) {
    Fits(s.name, 18, std::string(s.name));
    EXPECT_TRUE(files.insert(s.file_no).second) << s.name;
  }
  for (const DemoMainCategory& m : DemoMainCategories()) Fits(m.name, 18, std::string(m.name));
  std::set<std::string_view> products;
  for (const DemoProduct& p : DemoProducts()) {
    const std::string w(p.code);
    Fits(p.code, 10, w);
    Fits(p.name, 23, w);
    Fits(p.manufacturer_code, 20, w);
    Fits(p.location, 18, w);
    EXPECT_TRUE(p.supplier_code.empty() || customers.count(p.supplier_code)) << w;
    EXPECT_TRUE(files.count(p.file_no)) << w;
    EXPECT_TRUE(products.insert(p.code).second) << w;
  }
  std::set<std::string_view> jobs;
  for (const DemoJob& j : DemoJobs()) {
    const std::string w(j.job_no);
    Fits(j.job_no, 10, w);
    AddressFits(j, w);
    EXPECT_TRUE(customers.count(j.customer_code)) << w;
    EXPECT_TRUE(jobs.insert(j.job_no).second) << w;
  }
  for (std::string_view line : DemoOwnerDetails().lines) Fits(line, 30, "toka.dat");
}

}  // namespace
}  // namespace outside
