// The fault hook the tests install.
#include "tests/support/failing_file_step.h"

namespace verbalyn::testing {

namespace {
// Installs a fault hook that fails one chosen step. The hook is a plain function, so the step sits
// in a file-wide variable and only one FailingFileStep may live at a time.
support::FileStep failingStep;
bool FailChosenStep(support::FileStep step) { return step == failingStep; }
} // namespace

FailingFileStep::FailingFileStep(support::FileStep step) {
  failingStep = step;
  support::SetFileFaultHook(&FailChosenStep);
}

FailingFileStep::~FailingFileStep() { support::SetFileFaultHook(nullptr); }

std::string FileStepName(const ::testing::TestParamInfo<support::FileStep>& info) {
  static const char* const names[] = {"CreateTemporary", "Write", "Sync", "Rename"};
  // The enum's number is the index, so the names must keep the order of FileStep.
  return names[static_cast<int>(info.param)];
}

} // namespace verbalyn::testing
