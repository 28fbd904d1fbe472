// The one routine that saves the configuration: ConfigRecord whole to
// StartDir's TAV.CFG (every byte as it stands, those of other routines kept),
// through a temporary file and a rename; a failure is reported and leaves the
// old file.
#pragma once

bool SaveConfiguration();
