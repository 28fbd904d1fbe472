// The appointment book: the day's record of the appointment database,
// edited in its database window run modally over the calendar.
#pragma once

#include "calendar/calendar.h"

// Opens the book on the day's record, creating the record on first use.
void OpenAppointmentBook(const GridDay& day);
