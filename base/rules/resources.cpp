/*
 * Holds the party's wood, metal and coal totals, each starting at zero.
 */
#include "base/rules/resources.h"

std::int32_t party_wood = 0;
std::int32_t party_metal = 0;
std::int32_t party_coal = 0;
