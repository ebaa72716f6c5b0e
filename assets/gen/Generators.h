// The generator's jobs. Each writes its own files through Out.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace gen {

struct Job {
    std::string name;
    std::function<void()> run;
};

void writeTextData();
void writeFonts();
void addUiJobs(std::vector<Job>& jobs);
void addMenuJobs(std::vector<Job>& jobs);
void addCharacterJobs(std::vector<Job>& jobs);
void addStageJobs(std::vector<Job>& jobs);
void addAudioJobs(std::vector<Job>& jobs);
void writeContactSheets();
void writeStagePreviews();

}  // namespace gen
