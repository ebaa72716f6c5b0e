// TEMPORARY: stand-ins for the chart export until the platform's save dialog
// lands. Delete each definition here when its real one lands.
#include "ChartingState.h"

void ChartingState::saveLevel() { showMessage("Saving a chart is not available yet."); }
void ChartingState::onSaveComplete(displaykit::Event&) {}
void ChartingState::onSaveCancel(displaykit::Event&) {}
void ChartingState::onSaveError(displaykit::Event&) {}
