/*
 * Turns constant tables into a full set of company files, and separately extends a terminal
 * register that may already be in use. For the keyed files a record's place in the data list,
 * counted from 1, becomes its number; the keys are then sorted into an index that points back by
 * that number, and the letter starts are worked out from the sorted keys. The three files agree
 * only because they come from one list in that order. The writers share no state, but writing the
 * company cuts the register back to terminal 001, so other terminals have to be registered after
 * it.
 */
#include "outside/kit/demo_company.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "outside/kit/demo_data.h"
#include "platform/shared_file.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/menu_con.h"
#include "records/order.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace outside {
namespace {

// Free slots left at the end of every letter start file, as a maintenance program
// that grows the file in steps would leave them.
constexpr size_t kFreeLetterSlots = 4;

// Replaces the whole file: it is created or emptied, then filled in vector order, so element i
// becomes record i + 1. The record numbers worked out by the callers rely on this. Other programs
// are denied both reading and writing while it is open, so none can see a half-filled file through
// a shared open.
template <class R>
void WriteFile(const std::string& path, const std::vector<R>& recs) {
  auto file =
      records::RecordFile<R>::Open(path, platform::Access::kReadWrite, platform::Deny::kReadWrite,
                                   platform::Disposition::kCreateTruncate);
  file.AppendAll(recs);
}

// One keyed record: its code, its record number in the data file, and whether its
// index entry has been deleted.
struct KeyedEntry {
  // Unpadded here; BuildCodeIndex brings it to the 10 characters of a key.
  std::string code;
  // Counts from 1, so the callers take the size of the data list just after adding the record.
  int32_t record_no;
  bool deleted = false;
};

// The code index: live entries in ascending byte order of the code, then the deleted
// entries.
std::vector<records::CodeIndexRecord> BuildCodeIndex(std::vector<KeyedEntry> entries) {
  // Two deleted entries compare as equal, so the stable sort leaves them in the order they were
  // added. Live codes are compared padded to 10, the form in which they are stored, so the order
  // of the file is the order a search on its keys will meet.
  std::stable_sort(entries.begin(), entries.end(), [](const KeyedEntry& a, const KeyedEntry& b) {
    if (a.deleted != b.deleted) return !a.deleted;
    return !a.deleted && records::PadTo(a.code, 10) < records::PadTo(b.code, 10);
  });
  std::vector<records::CodeIndexRecord> index;
  for (const KeyedEntry& e : entries) {
    records::CodeIndexRecord rec;
    // The code of a deleted entry is lost here, as all of them get the same key. The record number
    // is kept, so the entry still points at its record in the data file.
    rec.code = e.deleted ? std::string(records::kDeletedKey) : records::PadTo(e.code, 10);
    rec.record_no = e.record_no;
    index.push_back(rec);
  }
  return index;
}

// Takes the keys in index order, deleted ones included, so that the letter starts are worked out
// from exactly the entries written to the index file.
std::vector<std::string> Keys(const std::vector<records::CodeIndexRecord>& index) {
  std::vector<std::string> keys;
  for (const auto& e : index) keys.push_back(e.code);
  return keys;
}

// The address block that customer and job-site records share (one layout): name,
// address, phone, contact and notes. The fax and the second notes line are left blank.
template <class Demo, class Record>
void FillAddress(const Demo& d, Record* rec) {
  rec->name = d.name;
  rec->street = d.street;
  rec->suburb = d.suburb;
  rec->state = d.state;
  rec->postcode = d.postcode;
  rec->phone = d.phone;
  rec->personal_name = d.contact;
  rec->notes = d.notes;
}

// Writes the data, index and letter start files of the customers from one pass over the table. The
// deleted customer is added last and so has the highest record number.
void WriteCustomers(const std::string& dir) {
  std::vector<records::CustomerRecord> data;
  std::vector<KeyedEntry> entries;
  // Adds to both lists together, which keeps them in step: the data list has just grown, so its
  // size is the number of the new record.
  auto add = [&](const DemoCustomer& c, bool deleted) {
    records::CustomerRecord rec;
    FillAddress(c, &rec);
    // FillAddress leaves the fax out because it also serves the job sites, so it is set here for
    // customers.
    rec.fax = c.fax;
    rec.discount_rate = c.discount_rate;
    rec.account_flag = c.account_flag;
    data.push_back(rec);
    entries.push_back({std::string(c.code), static_cast<int32_t>(data.size()), deleted});
  };
  // The customers were keyed in over the years, not in code order: the data file
  // holds them in the order of the table with the codes reversed in pairs.
  const auto customers = DemoCustomers();
  // Takes the rows two at a time, second before first. The table starts 1STCHOICE, ABBEYCON, so
  // ABBEYCON becomes record 1 and 1STCHOICE record 2, while the index lists 1STCHOICE first and
  // points it at 2. With an odd number of rows the last one has no partner and is added alone.
  for (size_t i = 0; i < customers.size(); i += 2) {
    if (i + 1 < customers.size()) add(customers[i + 1], false);
    add(customers[i], false);
  }
  add({kDemoDeletedCustomer, "GONE BUST BUILDING", "", "", "", "", "", "", "", "CLOSED ACCOUNT", 0,
       'N'},
      true);
  const auto index = BuildCodeIndex(entries);
  WriteFile(dir + records::kCustomerDat, data);
  WriteFile(dir + records::kCustomerIdx, index);
  WriteFile(dir + records::kCustomerSin, records::LetterStartsFor(Keys(index), kFreeLetterSlots));
}

// Builds the one record used both in the main product file and in the category copy, so the two
// cannot differ. The category names are stored in the record as text, so renaming a category means
// writing its products again.
records::ProductRecord MakeProduct(const DemoProduct& p, const std::string& main_name,
                                   const std::string& sub_name) {
  records::ProductRecord rec;
  rec.product_code = p.code;
  rec.product_name = p.name;
  rec.manufacturer_code = p.manufacturer_code;
  rec.supplier_code = p.supplier_code;
  rec.product_type = p.type;
  rec.hire_price = p.hire_price;
  rec.price_per = p.price_per;
  rec.replacement_price = p.replacement_price;
  rec.stock_available = p.stock;
  rec.stock_controlled = p.stock_controlled;
  // Integer division rounds down, and the floor of 1 keeps small stocks from getting a level of 0.
  // A stock of 6 gives level 1 and quantity 3; a stock of 1 gives 0 and 0, both raised to 1.
  // Products without stock control get 0 for both.
  rec.reorder_level = p.stock_controlled == 'Y' ? std::max(1, p.stock / 4) : 0;
  rec.reorder_qty = p.stock_controlled == 'Y' ? std::max(1, p.stock / 2) : 0;
  rec.cost_price = p.cost_price;
  rec.trade_price = p.trade_price;
  rec.retail_price = p.retail_price;
  rec.main_category = main_name;
  rec.sub_category = sub_name;
  rec.category_file_no = static_cast<int16_t>(p.file_no);
  rec.location = p.location;
  rec.average_cost = p.cost_price;
  // Nothing is out on hire in the demo, so the total stock below equals the stock available.
  rec.on_hire_qty = 0;
  rec.total_hired = 0;
  rec.total_stock = p.stock;
  rec.discountable = p.discountable;
  return rec;
}

// Writes the product files, one pair of copy files for each category file that has products, and
// the category list. Names are looked up first, because each product record carries the names of
// its main and sub category.
void WriteProductsAndCategories(const std::string& dir) {
  std::map<int16_t, std::string> main_names;
  for (const DemoMainCategory& m : DemoMainCategories()) main_names[m.category_no] = m.name;
  struct Sub {
    std::string main_name, name;
  };
  // Keyed by category file number, the only link a product row has to its category.
  std::map<int32_t, Sub> subs;
  for (const DemoSubCategory& s : DemoSubCategories()) {
    subs[s.file_no] = {main_names[s.parent_no], std::string(s.name)};
  }

  // A copy, because the discontinued product has to be added to the rows and the table itself is
  // constant.
  std::vector<DemoProduct> products(DemoProducts().begin(), DemoProducts().end());
  // A discontinued saw: its record stays, its index entries are deleted.
  products.push_back({kDemoDeletedProduct, "CONCRETE SAW 300MM OLD", "K650", "SUPPHIRE", 'H', 8000,
                      'D', 150000, 0, 'Y', 120000, 0, 0, 6, "WORKSHOP", 'Y'});

  std::vector<records::ProductRecord> data;
  std::vector<KeyedEntry> entries;
  // Both maps are keyed by category file number and filled together, so each file number in one is
  // also in the other.
  std::map<int32_t, std::vector<records::ProductRecord>> copies;
  std::map<int32_t, std::vector<KeyedEntry>> copy_entries;
  for (const DemoProduct& p : products) {
    // Throws if a product names a file number that no sub category has, so a wrong row stops the
    // run before any product file is written.
    const Sub& sub = subs.at(p.file_no);
    const records::ProductRecord rec = MakeProduct(p, sub.main_name, sub.name);
    // The string_view makes this a comparison of the text and not of two addresses.
    const bool deleted = p.code == std::string_view(kDemoDeletedProduct);
    data.push_back(rec);
    entries.push_back({std::string(p.code), static_cast<int32_t>(data.size()), deleted});
    auto& copy = copies[p.file_no];
    copy.push_back(rec);
    // Numbers start again at 1 in each copy, so one product has two record numbers. SAWCON14 is
    // record 23 of the main file, after the 22 products of categories 1 to 5, but record 1 of the
    // copy for category 6.
    copy_entries[p.file_no].push_back(
        {std::string(p.code), static_cast<int32_t>(copy.size()), deleted});
  }
  const auto index = BuildCodeIndex(entries);
  WriteFile(dir + records::kProductsDat, data);
  WriteFile(dir + records::kProductsIdx, index);
  WriteFile(dir + records::kProductsSin, records::LetterStartsFor(Keys(index), kFreeLetterSlots));
  for (const auto& [n, copy] : copies) {
    WriteFile(dir + records::CategoryDataFile(n), copy);
    WriteFile(dir + records::CategoryIndexFile(n), BuildCodeIndex(copy_entries[n]));
  }

  // Main categories come first, with level 1 and file number 0 since they hold no products
  // themselves; the sub categories follow with level 2, the number of their parent and their own
  // file number.
  std::vector<records::CategoryRecord> categories;
  for (const DemoMainCategory& m : DemoMainCategories()) {
    records::CategoryRecord rec;
    rec.level = 1;
    rec.parent_no = 1;
    rec.category_name = m.name;
    rec.category_no = m.category_no;
    rec.file_no = 0;
    categories.push_back(rec);
  }
  for (const DemoSubCategory& s : DemoSubCategories()) {
    records::CategoryRecord rec;
    rec.level = 2;
    rec.parent_no = s.parent_no;
    rec.category_name = s.name;
    rec.category_no = s.category_no;
    rec.file_no = s.file_no;
    categories.push_back(rec);
  }
  WriteFile(dir + records::kCatDat, categories);
}

// Sites are stored in table order and the index is sorted by job number, each entry keeping the
// number of its site record. A job links to its customer by the padded code, the same form as the
// keys of the customer index.
void WriteJobs(const std::string& dir) {
  std::vector<records::JobSiteRecord> sites;
  std::vector<records::JobIndexRecord> index;
  for (const DemoJob& j : DemoJobs()) {
    records::JobSiteRecord site;
    FillAddress(j, &site);
    sites.push_back(site);
    records::JobIndexRecord entry;
    entry.job_no = records::PadTo(j.job_no, 10);
    entry.customer_code = records::PadTo(j.customer_code, 10);
    entry.site_record = static_cast<int32_t>(sites.size());
    entry.transactions_flag = ' ';
    index.push_back(entry);
  }
  // Job numbers are text, so the order is by character and not by value: "WS-HALL" comes after
  // "3001", and a job "901" would come after "3001" too.
  std::stable_sort(index.begin(), index.end(),
                   [](const auto& a, const auto& b) { return a.job_no < b.job_no; });
  std::vector<std::string> keys;
  for (const auto& e : index) keys.push_back(e.job_no);
  WriteFile(dir + records::kJobSiteFile, sites);
  WriteFile(dir + records::kJobIndexFile, index);
  WriteFile(dir + records::kJobLetterFile, records::LetterStartsFor(keys, kFreeLetterSlots));
}

// Writes one record for each order line, with the order number repeated on every line of the same
// order. Dates are stored relative to `today`, so the orders look recent whenever the demo is
// written.
void WriteOrders(const std::string& dir, int32_t today) {
  std::vector<records::OrderRecord> orders;
  for (const DemoOrderLine& d : DemoOrders()) {
    records::OrderRecord rec;
    rec.order_no = d.order_no;
    rec.product_code = d.product_code;
    rec.product_name = d.product_name;
    rec.manufacturer_code = d.manufacturer_code;
    rec.supplier_code = d.supplier_code;
    rec.hired_out_qty = d.hired_out;
    rec.stock_available_qty = d.stock_available;
    rec.suggested_qty = d.suggested;
    rec.ordered_qty = d.ordered;
    rec.arrived_qty = d.arrived;
    rec.unit_cost = d.unit_cost;
    // The cost covers the quantity ordered, not the quantity arrived: 6 step ladders at 15000
    // cents make 90000, although only 2 have come.
    rec.total_cost = d.unit_cost * d.ordered;
    rec.date_ordered = AddDaysTo(today, -d.ordered_days_ago);
    // A negative number of days means not yet arrived and is stored as date 0. Zero days is a real
    // arrival, dated today.
    rec.date_arrived = d.arrived_days_ago < 0 ? 0 : AddDaysTo(today, -d.arrived_days_ago);
    rec.ordered_by = d.ordered_by;
    rec.received_by = d.received_by;
    orders.push_back(rec);
  }
  WriteFile(dir + records::kOrdersDat, orders);
}

// The line count comes from the file layout, so the demo owner needs at least that many lines.
void WriteOwner(const std::string& dir) {
  records::OwnerDetailsFile owner;
  for (size_t i = 0; i < records::OwnerDetailsFile::kLines; ++i) {
    owner.lines[i] = DemoOwnerDetails().lines[i];
  }
  records::WriteOwnerDetails(dir, owner);
}

// The other edition's owner file, in its own order (kemo1's owner screen reads it so):
// the last numbers of its two books as six digits, then the same owner's details as in
// "toka.dat" (the business address as the street address), a second phone, the dealer's
// licence, and six invoice message lines left empty; 20 lines, CR LF.
void WriteKemo1Owner(const std::string& dir) {
  const DemoOwner& owner = DemoOwnerDetails();
  const DemoOtherEdition& other = DemoOtherEditionDetails();
  // "toka.dat" line n is owner.lines[n - 1].
  std::vector<std::string> lines = {std::string(other.full_vehicle_no),
                                    std::string(other.single_parts_no),
                                    std::string(owner.lines[1]),   // business name
                                    std::string(owner.lines[0]),   // trading name
                                    std::string(owner.lines[8]),   // street address
                                    std::string(owner.lines[9]),   // suburb
                                    std::string(owner.lines[10]),  // state
                                    std::string(owner.lines[11]),  // postcode
                                    std::string(owner.lines[6]),   // first phone
                                    std::string(other.second_phone),
                                    std::string(owner.lines[7]),   // fax
                                    std::string(owner.lines[12]),  // company number
                                    std::string(owner.lines[13]),  // owner's name
                                    std::string(other.dealer_licence)};
  lines.resize(20);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  records::WriteTextFile(dir + "kemo1.dat", text);
}

// The company's terminal register: terminal 001, the first, is the server.
void WriteTerminals(const std::string& dir) {
  WriteFile(dir + records::kTerminalDat, std::vector<records::TerminalRecord>{
                                             records::TerminalRecord::ForNode(1, "SERVER", 0, 0)});
}

// Goes to the terminal's directory, not the company's, and holds the data directory in the form
// given by the caller, which may differ from `data_dir`.
void WriteMenuCon(const DemoPlaces& places) {
  records::MenuConRecord rec;
  rec.business_name = DemoOwnerDetails().lines[0];
  rec.data_directory = places.menu_con_data_dir;
  WriteFile(places.terminal_dir + records::kMenuCon, std::vector<records::MenuConRecord>{rec});
}

}  // namespace

// Goes through a count of days, so month ends and leap years come out right: 20240305 moved by -6
// gives 20240228. The date passed in must have a real month, from 1 to 12.
int32_t AddDaysTo(int32_t yyyymmdd, int days) {
  using namespace std::chrono;
  const year_month_day ymd{year{yyyymmdd / 10000},
                           month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                           day{static_cast<unsigned>(yyyymmdd % 100)}};
  // The full name is needed because the parameter `days` hides the type of the same name.
  const year_month_day moved{sys_days{ymd} + std::chrono::days{days}};
  return int{moved.year()} * 10000 + static_cast<int32_t>(unsigned{moved.month()}) * 100 +
         static_cast<int32_t>(unsigned{moved.day()});
}

// Makes the register at least n records long and leaves the records already there unchanged. With
// one record present, "003" adds records 2 and 3 and returns 2; a second call with "003" adds
// nothing and returns 0.
int RegisterDemoTerminal(const std::string& data_dir, std::string_view suffix) {
  if (suffix.size() != 3 ||
      !std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  const int32_t n = (suffix[0] - '0') * 100 + (suffix[1] - '0') * 10 + (suffix[2] - '0');
  // "000" has three digits but names no record, as records count from 1.
  if (n < 1) return 0;
  // Denying writes to others from before the count until the release keeps the count valid while
  // records are added.
  platform::Group group =
      platform::OpenGroup({{data_dir + records::kTerminalDat, platform::Access::kReadWrite,
                            platform::Deny::kWrite, platform::Disposition::kOpenOrCreate}});
  const int32_t count = records::CountRecords(group[0], records::TerminalRecord::kLength);
  records::TerminalRecord first;
  // Read before anything is added, since every later record repeats its carried words. In an empty
  // register there is nothing to read and `first` stays as constructed.
  if (count >= 1) records::ReadRecord(group[0], 1, &first);
  for (int32_t k = count + 1; k <= n; ++k) {
    const records::TerminalRecord rec =
        k == 1 ? records::TerminalRecord::ForNode(1, "SERVER", 0, 0)
               : records::TerminalRecord::ForNode(k, "DEMO " + records::TerminalSuffix(k),
                                                  first.carried_1, first.carried_2);
    records::WriteRecord(group[0], k, rec);
  }
  group.Release();
  return n > count ? n - count : 0;
}

// Each file is replaced separately, not as one group, so a run that stops half way leaves new
// files beside old ones.
void WriteDemoCompany(const DemoPlaces& places) {
  WriteCustomers(places.data_dir);
  WriteProductsAndCategories(places.data_dir);
  WriteJobs(places.data_dir);
  WriteOrders(places.data_dir, places.today);
  WriteOwner(places.data_dir);
  WriteKemo1Owner(places.data_dir);
  WriteTerminals(places.data_dir);
  records::WriteDefaultPrintTer(places.terminal_dir + records::kPrintTer);
  WriteMenuCon(places);
}

}  // namespace outside
