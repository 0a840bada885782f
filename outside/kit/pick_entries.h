// The lines of the customer and product pick lists, read in code order through the
// code index: one line per live index entry whose record is in the data file.
#pragma once

#include <string>
#include <vector>

#include "outside/kit/pick_list.h"

namespace outside {

// Customers and suppliers from "customer.idx" / "customer.dat": code, name, suburb,
// phone.
std::vector<PickEntry> CustomerEntries(const std::string& data_dir);
std::string CustomerHeading();

// Products from "products.idx" / "products.dat": code, name, type, hire price and its
// period, location, stock.
std::vector<PickEntry> ProductEntries(const std::string& data_dir);
std::string ProductHeading();

}  // namespace outside
