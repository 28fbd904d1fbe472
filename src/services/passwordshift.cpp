#include "services/passwordshift.h"

std::uint8_t PasswordShift = 23;
