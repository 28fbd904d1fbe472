#include "calendar/ui/apptbook.h"

#include "services/ui/msgbox.h"

// The appointment database arrives with the database windows.
void OpenAppointmentBook(const GridDay&) {
  MsgBox("Not available in this version", mfInformation | mfOKButton);
}
