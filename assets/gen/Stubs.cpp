/*
 * Job registration functions that leave the list they are given unchanged.
 */
#include "Generators.h"
namespace gen {
void addStageJobs(std::vector<Job>&) {}
void addUiJobs(std::vector<Job>&) {}
void addMenuJobs(std::vector<Job>&) {}
void addAudioJobs(std::vector<Job>&) {}
}  // namespace gen
