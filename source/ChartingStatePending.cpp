// TEMPORARY: stand-ins for the tab pages' operations until they are written
// in their own files. Delete each definition here when its real one lands.
#include "ChartingState.h"

void ChartingState::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {}
