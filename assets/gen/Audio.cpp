#include "Generators.h"
namespace gen {
void addAudioJobs(std::vector<Job>&) {}
}  // namespace gen
