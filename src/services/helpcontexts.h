// Help contexts: each selects a hint line and a help topic.
#pragma once

#include <cstdint>

constexpr uint16_t hcEditPlaceholder = 150;
