/*
 * Joins the record keys from their parts: placeDoneCount extends place, and high prefixes the
 * level, unchecked.
 */
#include "state/keys.h"

namespace pd::keys {

std::string suffix::place(int n) { return "Score" + std::to_string(n); }
std::string suffix::placeDoneCount(int n) { return place(n) + "DoneCount"; }
std::string high(const std::string& level, const std::string& s) { return "High" + level + s; }

}  // namespace pd::keys
