/*
 * Defines the job menu as constant tables, which main installs before the program starts.
 */
#include "setup/sitenr/menus.h"

namespace sitenr {
namespace {

// The order must match kAddItem, kModifyItem and kDeleteItem, which count from 1.
constexpr frame::MenuItem kJobMenuItems[] = {
    {20, 31, "       ADD         ", "Add a new customer to data base"},
    {21, 31, "      MODIFY       ",
     "Modify existing record (Company Name & Code can not be modified)"},
    {22, 31, "      DELETE       ",
     "Delete existing record (providing they have not supplied anything)"},
};

constexpr frame::MenuDef kMenus[] = {{kJobMenu, kJobMenuItems, {19, 30, 23, 50}}};

}  // namespace

frame::MenuTable JobSiteMenus() { return kMenus; }

}  // namespace sitenr
