/*
 * Holds the demo company as constant tables and hands them out through read-only views, without
 * any checks or work at run time. The tables refer to each other by plain text codes and numbers:
 * products name a category file and a supplier, jobs name a customer, and order lines repeat
 * details of a product. Nothing here enforces these links, so a change to a code or number has to
 * be carried through every table that uses it. The order of the rows matters as well, because the
 * writers derive record numbers from it.
 */
#include "outside/kit/demo_data.h"

namespace outside {
namespace {

// Customers and suppliers (suppliers are kept as customers). Codes are upper case;
// one begins with a digit so that the letter start file has a run below the letters.
constexpr DemoCustomer kCustomers[] = {
    {"1STCHOICE", "1ST CHOICE CLEANING", "7 DOCK LANE", "GREENVALE", "N.S.W", "2150",
     "(02) 9631 4410", "", "TONY NGUYEN", "PRESSURE WASHERS MOSTLY", 0, 'Y'},
    {"ABBEYCON", "ABBEY CONSTRUCTIONS PTY LTD", "22 MILL STREET", "NORTHMEAD", "N.S.W", "2152",
     "(02) 9630 1177", "(02) 9630 1178", "GRAHAM ABBEY", "ORDER NO. REQUIRED", 500, 'Y'},
    {"ALLBUILD", "ALLBUILD HOMES", "4/18 PARK ROAD", "BAULKHAM HILLS", "N.S.W", "2153",
     "(02) 9639 2200", "(02) 9639 2201", "SARAH LIM", "", 0, 'Y'},
    {"BAYSIDE", "BAYSIDE LANDSCAPING", "91 SHORE PARADE", "RYDE", "N.S.W", "2112", "0412 556 120",
     "", "MARK DOYLE", "", 0, 'Y'},
    {"BRIGGS", "J & M BRIGGS", "3 ACACIA CLOSE", "WINSTON HILLS", "N.S.W", "2153", "(02) 9686 3321",
     "", "JOHN BRIGGS", "PRIVATE - DEPOSIT ON HIRE", 0, 'N'},
    {"CASHSALE", "CASH SALES", "", "", "", "", "", "", "", "COUNTER SALES", 0, 'N'},
    {"CITYCOUN", "CITY COUNCIL WORKS DEPOT", "1 DEPOT ROAD", "GREENVALE", "N.S.W", "2150",
     "(02) 9633 9000", "(02) 9633 9011", "ROSS HALLORAN", "PURCHASE ORDER ON EVERY HIRE", 750, 'Y'},
    {"COASTPLB", "COASTAL PLUMBING", "55 BEACH ROAD", "COLLAROY", "N.S.W", "2097", "(02) 9982 4101",
     "(02) 9982 4102", "PETER WALSH", "", 0, 'Y'},
    {"DELTAELE", "DELTA ELECTRICAL", "12 CIRCUIT AVENUE", "SEVEN HILLS", "N.S.W", "2147",
     "(02) 9624 5500", "", "ANNA DELTA", "", 0, 'Y'},
    {"DUNNE", "PATRICK DUNNE", "16 WATTLE STREET", "GREENVALE", "N.S.W", "2150", "0400 118 772", "",
     "PATRICK DUNNE", "CASH ONLY", 0, 'N'},
    {"EASTPAVE", "EASTERN PAVING CO", "8 QUARRY ROAD", "DUNDAS", "N.S.W", "2117", "(02) 9638 7070",
     "(02) 9638 7071", "LUIS MARQUEZ", "", 250, 'Y'},
    {"FORBES", "FORBES EARTHMOVING", "220 OLD NORTHERN RD", "CASTLE HILL", "N.S.W", "2154",
     "(02) 9634 1900", "(02) 9634 1909", "KEN FORBES", "LONG TERM HIRES", 1000, 'Y'},
    {"GREENWAY", "GREENWAY GARDENS", "30 NURSERY LANE", "KENTHURST", "N.S.W", "2156",
     "(02) 9654 2288", "", "JILL GREENWAY", "", 0, 'Y'},
    {"HARBOUR", "HARBOUR MARINE SERVICES", "2 WHARF STREET", "BALMAIN", "N.S.W", "2041",
     "(02) 9810 3434", "(02) 9810 3435", "CRAIG OWENS", "", 0, 'Y'},
    {"HILLTOP", "HILLTOP RENOVATIONS", "77 RIDGE ROAD", "GLENHAVEN", "N.S.W", "2156",
     "0418 334 901", "", "DEB HILL", "", 0, 'Y'},
    {"KELLY", "SUE KELLY", "5 ORCHARD CRESCENT", "GREENVALE", "N.S.W", "2150", "0421 700 355", "",
     "SUE KELLY", "", 0, 'N'},
    {"MAJOR", "MAJOR DEVELOPMENTS", "LEVEL 3, 100 GEORGE ST", "PARRAMATTA", "N.S.W", "2150",
     "(02) 9891 6000", "(02) 9891 6001", "ALAN MAJOR", "SITE CONTACT ON JOB", 500, 'Y'},
    {"NORTHRD", "NORTHERN ROADWORKS", "14 INDUSTRY DRIVE", "SEVEN HILLS", "N.S.W", "2147",
     "(02) 9620 4545", "(02) 9620 4546", "BRUCE TAYLOR", "", 0, 'Y'},
    {"PARKSIDE", "PARKSIDE SCHOOL", "1 SCHOOL ROAD", "NORTHMEAD", "N.S.W", "2152", "(02) 9630 8800",
     "", "MRS PATEL", "SCHOOL HOLIDAYS ONLY", 0, 'Y'},
    {"QUINLAN", "QUINLAN CARPENTRY", "9 TIMBER WAY", "RYDALMERE", "N.S.W", "2116", "0413 662 010",
     "", "SEAN QUINLAN", "", 0, 'Y'},
    {"RIVERCON", "RIVERSIDE CONCRETING", "40 RIVER ROAD", "ERMINGTON", "N.S.W", "2115",
     "(02) 9858 1212", "(02) 9858 1213", "TOM RIVERS", "", 250, 'Y'},
    {"SUPPHIRE", "SUPREME HIRE WHOLESALE", "300 WOODPARK ROAD", "SMITHFIELD", "N.S.W", "2164",
     "(02) 9725 1000", "(02) 9725 1001", "ACCOUNTS", "SUPPLIER", 0, 'Y'},
    {"TOOLMART", "TOOLMART DISTRIBUTORS", "18 FACTORY STREET", "GRANVILLE", "N.S.W", "2142",
     "(02) 9637 5151", "(02) 9637 5152", "ORDERS DESK", "SUPPLIER", 0, 'Y'},
    {"WESTSIDE", "WESTSIDE BUILDERS", "61 GREAT WESTERN HWY", "WENTWORTHVILLE", "N.S.W", "2145",
     "(02) 9631 7272", "", "DAVE WEST", "", 0, 'Y'},
};

// Each row is a name and a category number, listed out of number order. The category file keeps
// this order, so PUMPS, number 5, becomes its first record; a reader has to find a main category
// by its number and not by its place. A sub category names its parent by the same number.
constexpr DemoMainCategory kMainCategories[] = {
    {"PUMPS", 5}, {"ACCESS", 1}, {"COMPACTION", 2}, {"CONCRETE", 3}, {"GARDEN", 4},
};

// The numbers are the parent, the category's own number and its file number. {"MIXERS", 3, 31, 5}
// belongs to CONCRETE, is category 31 and has its products in category file 5. The own numbers
// start with the digit of the parent, while the file numbers simply run from 1 to 9 and must be
// unique, because the product rows refer to them and the copy files are named by them. Two sub
// categories with one file number would share a copy file, and the later name would replace the
// earlier on all its products.
constexpr DemoSubCategory kSubCategories[] = {
    {"LADDERS", 1, 11, 1},           {"SCAFFOLD", 1, 12, 2}, {"PLATE COMPACTORS", 2, 21, 3},
    {"RAMMERS & ROLLERS", 2, 22, 4}, {"MIXERS", 3, 31, 5},   {"SAWS & GRINDERS", 3, 32, 6},
    {"MOWERS & TRIMMERS", 4, 41, 7}, {"CHIPPERS", 4, 42, 8}, {"WATER PUMPS", 5, 51, 9},
};

// Prices in cents.
constexpr DemoProduct kProducts[] = {
    // LADDERS
    {"LADEXT4", "EXTENSION LADDER 4.0M", "BL-EXT40", "TOOLMART", 'H', 2500, 'D', 35000, 6, 'Y',
     24000, 0, 0, 1, "RACK A1", 'Y'},
    {"LADEXT6", "EXTENSION LADDER 6.0M", "BL-EXT60", "TOOLMART", 'H', 3200, 'D', 48000, 4, 'Y',
     33000, 0, 0, 1, "RACK A1", 'Y'},
    {"LADSTEP2", "STEP LADDER 2.4M", "BL-STP24", "TOOLMART", 'H', 1800, 'D', 22000, 8, 'Y', 15000,
     0, 0, 1, "RACK A2", 'Y'},
    {"LADPLAT", "PLATFORM LADDER 1.8M", "BL-PLT18", "TOOLMART", 'H', 2800, 'D', 41000, 3, 'Y',
     29000, 0, 0, 1, "RACK A2", 'Y'},
    {"LADTREST", "TRESTLE PAIR 2.0M", "", "", 'H', 2000, 'D', 30000, 5, 'Y', 21000, 0, 0, 1,
     "RACK A3", 'Y'},
    // SCAFFOLD
    {"SCAFMOB", "MOBILE SCAFFOLD TOWER", "ST-MOB4", "SUPPHIRE", 'H', 9500, 'D', 240000, 2, 'Y',
     180000, 0, 0, 2, "YARD BAY 1", 'Y'},
    {"SCAFFRME", "SCAFFOLD FRAME 1.8M", "SF-1800", "SUPPHIRE", 'H', 1500, 'W', 19000, 40, 'Y',
     12000, 0, 0, 2, "YARD BAY 1", 'Y'},
    {"SCAFPLNK", "SCAFFOLD PLANK 2.4M", "SP-2400", "SUPPHIRE", 'H', 300, 'D', 9500, 60, 'Y', 6000,
     0, 0, 2, "YARD BAY 2", 'Y'},
    {"SCAFBRCE", "SCAFFOLD BRACE", "SB-01", "SUPPHIRE", 'H', 200, 'D', 4500, 50, 'Y', 2800, 0, 0, 2,
     "YARD BAY 2", 'Y'},
    {"SCAFWHL", "SCAFFOLD CASTOR WHEEL", "SW-150", "SUPPHIRE", 'B', 150, 'D', 4500, 24, 'Y', 2500,
     3800, 4500, 2, "SHELF C4", 'N'},
    // PLATE COMPACTORS
    {"PLATE60", "PLATE COMPACTOR 60KG", "WP-1550", "SUPPHIRE", 'H', 6500, 'D', 260000, 3, 'Y',
     210000, 0, 0, 3, "WORKSHOP", 'Y'},
    {"PLATE90", "PLATE COMPACTOR 90KG", "WP-2050", "SUPPHIRE", 'H', 8000, 'D', 340000, 2, 'Y',
     280000, 0, 0, 3, "WORKSHOP", 'Y'},
    {"PLATEREV", "REVERSIBLE PLATE 300KG", "DPU-3050", "SUPPHIRE", 'H', 14500, 'D', 780000, 1, 'Y',
     650000, 0, 0, 3, "WORKSHOP", 'Y'},
    {"PLATEPAD", "RUBBER PLATE PAD", "WP-PAD", "TOOLMART", 'S', 0, 'D', 0, 6, 'Y', 5500, 7500, 8900,
     3, "SHELF B1", 'N'},
    // RAMMERS & ROLLERS
    {"RAMMER", "TRENCH RAMMER 70KG", "BS-60", "SUPPHIRE", 'H', 7500, 'D', 420000, 2, 'Y', 350000, 0,
     0, 4, "WORKSHOP", 'Y'},
    {"ROLLER1T", "VIBRATING ROLLER 1T", "RD-12", "SUPPHIRE", 'H', 19500, 'D', 2400000, 1, 'Y',
     2000000, 0, 0, 4, "YARD BAY 3", 'Y'},
    {"ROLLWALK", "WALK BEHIND ROLLER", "AR-65", "SUPPHIRE", 'H', 12000, 'D', 1100000, 1, 'Y',
     900000, 0, 0, 4, "YARD BAY 3", 'Y'},
    // MIXERS
    {"MIXER", "CONCRETE MIXER ELECT", "CM-120E", "TOOLMART", 'H', 4500, 'D', 85000, 5, 'Y', 62000,
     0, 0, 5, "YARD BAY 4", 'Y'},
    {"MIXPETR", "CONCRETE MIXER PETROL", "CM-140P", "TOOLMART", 'H', 5500, 'D', 120000, 3, 'Y',
     90000, 0, 0, 5, "YARD BAY 4", 'Y'},
    {"MIXPADDL", "MORTAR PADDLE MIXER", "PM-1600", "TOOLMART", 'H', 3500, 'H', 45000, 4, 'Y', 32000,
     0, 0, 5, "SHELF B2", 'Y'},
    {"CEMENT20", "CEMENT BAG 20KG", "GP-20", "", 'S', 0, 'D', 0, 80, 'Y', 800, 1050, 1250, 5,
     "SHED", 'N'},
    {"SAND", "BRICKIES SAND 20KG", "", "", 'S', 0, 'D', 0, 0, 'N', 300, 600, 750, 5, "SHED", 'N'},
    // SAWS & GRINDERS
    {"SAWCON14", "CONCRETE SAW 350MM", "K760", "SUPPHIRE", 'H', 9500, 'D', 190000, 3, 'Y', 150000,
     0, 0, 6, "WORKSHOP", 'Y'},
    {"SAWBLD14", "DIAMOND BLADE 350MM", "DB-350", "TOOLMART", 'S', 0, 'D', 0, 10, 'Y', 16000, 21000,
     24500, 6, "SHELF B3", 'Y'},
    {"GRIND125", "ANGLE GRINDER 125MM", "AG-125", "TOOLMART", 'H', 1800, 'D', 25000, 6, 'Y', 16000,
     0, 0, 6, "SHELF A5", 'Y'},
    {"GRIND230", "ANGLE GRINDER 230MM", "AG-230", "TOOLMART", 'H', 2500, 'D', 36000, 4, 'Y', 24000,
     0, 0, 6, "SHELF A5", 'Y'},
    {"GRINDFLR", "FLOOR GRINDER", "FG-250", "SUPPHIRE", 'H', 16500, 'D', 650000, 1, 'Y', 520000, 0,
     0, 6, "WORKSHOP", 'Y'},
    {"CUTDISC", "CUTTING DISC 230MM", "CD-230", "TOOLMART", 'S', 0, 'D', 0, 100, 'Y', 350, 550, 650,
     6, "SHELF B3", 'N'},
    // MOWERS & TRIMMERS
    {"MOWER", "ROTARY MOWER 4 STROKE", "RM-21", "TOOLMART", 'H', 4500, 'D', 70000, 4, 'Y', 52000, 0,
     0, 7, "YARD BAY 5", 'Y'},
    {"MOWRIDE", "RIDE ON MOWER", "RO-42", "SUPPHIRE", 'H', 14000, 'D', 450000, 1, 'Y', 380000, 0, 0,
     7, "YARD BAY 5", 'Y'},
    {"TRIMMER", "BRUSHCUTTER", "BC-420", "TOOLMART", 'H', 4000, 'D', 90000, 4, 'Y', 65000, 0, 0, 7,
     "SHELF A6", 'Y'},
    {"HEDGETRM", "HEDGE TRIMMER", "HT-600", "TOOLMART", 'H', 3500, 'H', 60000, 3, 'Y', 42000, 0, 0,
     7, "SHELF A6", 'Y'},
    {"TRIMLINE", "TRIMMER LINE 2.4MM", "TL-24", "TOOLMART", 'S', 0, 'D', 0, 20, 'Y', 900, 1300,
     1500, 7, "SHELF B4", 'N'},
    // CHIPPERS
    {"CHIP100", "WOOD CHIPPER 100MM", "WC-100", "SUPPHIRE", 'H', 16500, 'D', 1200000, 2, 'Y',
     950000, 0, 0, 8, "YARD BAY 6", 'Y'},
    {"CHIP150", "WOOD CHIPPER 150MM", "WC-150", "SUPPHIRE", 'H', 22000, 'D', 2600000, 1, 'Y',
     2100000, 0, 0, 8, "YARD BAY 6", 'Y'},
    {"STUMPGR", "STUMP GRINDER", "SG-13", "SUPPHIRE", 'H', 19500, 'D', 1400000, 1, 'Y', 1100000, 0,
     0, 8, "YARD BAY 6", 'Y'},
    {"LOGSPLIT", "LOG SPLITTER", "LS-22", "SUPPHIRE", 'H', 11000, 'D', 480000, 2, 'Y', 390000, 0, 0,
     8, "YARD BAY 6", 'Y'},
    // WATER PUMPS
    {"PUMP2IN", "TRASH PUMP 50MM", "TP-50", "SUPPHIRE", 'H', 5500, 'D', 110000, 4, 'Y', 85000, 0, 0,
     9, "WORKSHOP", 'Y'},
    {"PUMP3IN", "TRASH PUMP 75MM", "TP-75", "SUPPHIRE", 'H', 7500, 'D', 160000, 2, 'Y', 125000, 0,
     0, 9, "WORKSHOP", 'Y'},
    {"PUMPSUB", "SUBMERSIBLE PUMP", "SP-400", "TOOLMART", 'H', 4500, 'D', 95000, 5, 'Y', 70000, 0,
     0, 9, "SHELF A7", 'Y'},
    {"PUMPSITE", "SITE DEWATERING PUMP", "DW-150", "SUPPHIRE", 'H', 65000, 'M', 2800000, 1, 'Y',
     2300000, 0, 0, 9, "YARD BAY 7", 'Y'},
    {"PUMPHOSE", "SUCTION HOSE 6M", "SH-50", "TOOLMART", 'H', 1000, 'D', 18000, 8, 'Y', 12000, 0, 0,
     9, "SHELF A7", 'Y'},
    {"LAYHOSE", "LAYFLAT HOSE 20M", "LF-50", "TOOLMART", 'B', 800, 'D', 6500, 12, 'Y', 4000, 5500,
     6500, 9, "SHELF A7", 'N'},
    {"PRESWASH", "PRESSURE WASHER 3000PSI", "PW-3000", "TOOLMART", 'H', 8500, 'D', 160000, 3, 'Y',
     120000, 0, 0, 9, "WORKSHOP", 'Y'},
};

// Each row starts with the job number and the code of the customer, which must be one of the
// customer table; ABBEYCON shows one customer with two sites. The rest is the address of the site
// and the contact there, which may differ from the customer's own. "WS-HALL" shows that a job
// number is text and need not be digits. Job numbers have to fit the 10 characters of an index key
// and be unique.
constexpr DemoJob kJobs[] = {
    {"1001", "ABBEYCON", "ABBEY CONSTRUCTIONS", "LOT 12 HARBOUR ESTATE", "NORTHMEAD", "N.S.W",
     "2152", "0411 220 330", "GRAHAM ABBEY", "GATE CODE 4412"},
    {"1002", "ABBEYCON", "ABBEY CONSTRUCTIONS", "88 CHURCH STREET", "PARRAMATTA", "N.S.W", "2150",
     "0411 220 330", "SITE FOREMAN", "LOADING DOCK AT REAR"},
    {"2001", "CITYCOUN", "CITY COUNCIL", "MAIN ST STORMWATER", "GREENVALE", "N.S.W", "2150",
     "(02) 9633 9000", "ROSS HALLORAN", "TRAFFIC CONTROL ON SITE"},
    {"2002", "FORBES", "FORBES EARTHMOVING", "NEW ESTATE STAGE 2", "KELLYVILLE", "N.S.W", "2155",
     "(02) 9634 1900", "KEN FORBES", ""},
    {"3001", "MAJOR", "MAJOR DEVELOPMENTS", "RIVERVIEW APARTMENTS", "ERMINGTON", "N.S.W", "2115",
     "0400 600 601", "PROJECT MANAGER", "SIGN IN AT SITE OFFICE"},
    {"WS-HALL", "WESTSIDE", "WESTSIDE BUILDERS", "COMMUNITY HALL", "WENTWORTHVILLE", "N.S.W",
     "2145", "(02) 9631 7272", "DAVE WEST", ""},
};

// Order 1 to the ladder supplier, partly arrived; order 2 to the wholesaler, not yet
// arrived, with a non-stock item. Both within the last month.
constexpr DemoOrderLine kOrders[] = {
    {"      1", "LADEXT4", "EXTENSION LADDER 4.0M", "BL-EXT40", "TOOLMART", 2, 6, 4, 4, 4, 24000,
     13, 9, 1, 1},
    {"      1", "LADSTEP2", "STEP LADDER 2.4M", "BL-STP24", "TOOLMART", 1, 8, 4, 6, 2, 15000,
     13, 9, 1, 1},
    {"      2", "SCAFFRME", "SCAFFOLD FRAME 1.8M", "SF-1800", "SUPPHIRE", 10, 40, 20, 20, 0, 12000,
     6, -1, 1, 0},
    {"      2", "SCAFPLNK", "SCAFFOLD PLANK 2.4M", "SP-2400", "SUPPHIRE", 15, 60, 30, 30, 0, 6000,
     6, -1, 1, 0},
    {"      2", "N/stock", "SCAFFOLD TIE WIRE ROLL", "TW-500", "SUPPHIRE", 0, 0, 0, 5, 0, 2500,
     6, -1, 1, 0},
};

// Meaning goes by position alone, so a line must not be added or left out in the middle. From
// index 0 the lines are the trading name, the business name, the postal address in four lines,
// phone, fax, the business address in four lines, the company number and the owner's name. The
// other edition's file picks its lines by these same indexes, and "menu.con" takes its business
// name from index 0. The outer braces are for the struct, the inner ones for its array.
constexpr DemoOwner kOwner = {{
    "METRO EQUIPMENT HIRE",
    "METRO HIRE SERVICES PTY LTD",
    "P.O. BOX 412",
    "GREENVALE",
    "N.S.W",
    "2150",
    "(02) 9635 1200",
    "(02) 9635 1299",
    "14 FOUNDRY ROAD",
    "GREENVALE",
    "N.S.W",
    "2150",
    "004 123 456",
    "DAVID MORGAN",
}};

// Only what the other edition's owner file needs beyond the lines of kOwner. The two book numbers
// are text, so their leading zeros reach the file as they stand; they have to stay six digits
// long, since nothing pads them on the way.
constexpr DemoOtherEdition kOtherEdition = {"001000", "002000", "(02) 9635 1201", "DL 40123"};

}  // namespace

// Rows are in ascending code order, but the data file is not: the writer swaps them in pairs to
// give an index that really differs from the order of the records. The deleted customer is not
// among these rows, as the writer adds it, so a caller sees live customers only. A supplier code
// in a product or order row refers to a row here.
std::span<const DemoCustomer> DemoCustomers() { return kCustomers; }
// The view points into an array that lasts as long as the program, so callers may keep it; this
// holds for the other views too.
std::span<const DemoMainCategory> DemoMainCategories() { return kMainCategories; }
// Every product's file number has to be found among these rows, or writing the products fails.
std::span<const DemoSubCategory> DemoSubCategories() { return kSubCategories; }
// Rows are grouped by category file, and a product's place in its group becomes its record number
// in the copy. For LADEXT4 the numbers read: hire price 2500 per 'D', replacement price 35000,
// stock 6, cost 24000, no trade or retail price, category file 1. Rows of type 'H' have a hire
// price only, those of type 'S' trade and retail prices only, and those of type 'B' all three.
// SAND is the one row without stock control, so it gets no reorder level. The discontinued saw is
// added by the writer and is not in this view.
std::span<const DemoProduct> DemoProducts() { return kProducts; }
// Site records are numbered in this order, whatever order the index takes.
std::span<const DemoJob> DemoJobs() { return kJobs; }
// The order number is text, set right in 7 characters, and ties the lines of one order together.
// In the first row 2 are out on hire, 6 are in stock, 4 were suggested, 4 ordered and 4 arrived,
// at 24000 cents each, ordered 13 days ago and arrived 9 days ago. Names, stock and unit costs
// repeat the product table and are copied as they stand, so a change there has to be made here
// too. "N/stock" is no product code: that line has no product record behind it, and its hire,
// stock and suggested figures are 0.
std::span<const DemoOrderLine> DemoOrders() { return kOrders; }
// Returns the one constant object by reference, so reading single lines in a loop copies nothing.
const DemoOwner& DemoOwnerDetails() { return kOwner; }
// Used together with DemoOwnerDetails, which supplies the name, address and first phone for the
// same file.
const DemoOtherEdition& DemoOtherEditionDetails() { return kOtherEdition; }

}  // namespace outside
