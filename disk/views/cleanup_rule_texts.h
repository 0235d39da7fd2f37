#pragma once

#include <vector>

namespace brimvale {

// The titles and details of the built-in clean-up rules, as the string tables know them.
const std::vector<const char*>& cleanupRuleTexts();

}  // namespace brimvale
