#pragma once
// Kept for the sources that include it; the helpers live in RulesSupport.h.
#include "rules/RulesSupport.h"
