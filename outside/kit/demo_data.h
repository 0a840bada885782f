// The demo company: an equipment-hire business with its customers and suppliers, its
// products in their categories, and a few job sites. Plain tables; demo_company.h
// writes them into the record files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace outside {

struct DemoCustomer {
  std::string_view code, name, street, suburb, state, postcode, phone, fax, contact;
  std::string_view notes;
  int16_t discount_rate;  // 1/10000 of an amount (500 = 5%)
  char account_flag;      // 'N' = no credit account
};

struct DemoMainCategory {
  std::string_view name;
  int16_t category_no;
};

struct DemoSubCategory {
  std::string_view name;
  int16_t parent_no;  // category_no of its main category
  int16_t category_no;
  int32_t file_no;  // n of "p" + n + ".dat" / ".idx"
};

struct DemoProduct {
  std::string_view code, name, manufacturer_code, supplier_code;
  char type;  // 'H' hire, 'S' sale, 'B' both
  int32_t hire_price;
  char price_per;  // 'D', 'H', 'W', 'M'
  int32_t replacement_price;
  int32_t stock;
  char stock_controlled;
  int32_t cost_price, trade_price, retail_price;
  int32_t file_no;  // sub category
  std::string_view location;
  char discountable;
};

struct DemoJob {
  std::string_view job_no, customer_code, name, street, suburb, state, postcode, phone;
  std::string_view contact, notes;
};

// One line of a purchase order, as the purchase-order program outside the suite
// writes it into "orders.dat" (records/order.h). Quantities as ordered and arrived,
// the unit cost in cents, dates as days before the demo's date (-1: not arrived), user
// numbers (0: none).
struct DemoOrderLine {
  std::string_view order_no, product_code, product_name, manufacturer_code, supplier_code;
  int32_t hired_out, stock_available, suggested, ordered, arrived, unit_cost;
  int32_t ordered_days_ago, arrived_days_ago;
  int16_t ordered_by, received_by;
};

struct DemoOwner {
  std::string_view lines[14];  // the owner's details file, line by line
};

// What the other edition's owner file holds beside the owner's details: the last
// numbers used in its two books (six digits) and the owner's second phone and dealer's
// licence.
struct DemoOtherEdition {
  std::string_view full_vehicle_no, single_parts_no, second_phone, dealer_licence;
};

std::span<const DemoCustomer> DemoCustomers();
std::span<const DemoMainCategory> DemoMainCategories();
std::span<const DemoSubCategory> DemoSubCategories();
std::span<const DemoProduct> DemoProducts();
std::span<const DemoJob> DemoJobs();
// Two purchase orders, lines in file order (increasing order number).
std::span<const DemoOrderLine> DemoOrders();
const DemoOwner& DemoOwnerDetails();
const DemoOtherEdition& DemoOtherEditionDetails();

}  // namespace outside
