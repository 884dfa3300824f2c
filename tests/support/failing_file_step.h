// Saves that fail at one chosen step, through the file layer's fault seam.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/file_fault_seam.h"

namespace verbalyn::testing {

// Makes every occurrence of `step` fail while it lives.
class FailingFileStep {
public:
  explicit FailingFileStep(support::FileStep step);
  ~FailingFileStep();
  FailingFileStep(const FailingFileStep&) = delete;
  FailingFileStep& operator=(const FailingFileStep&) = delete;
};

// Every step, and a test name for each, for tests parameterised by the failing step.
inline const auto kEveryFileStep =
    ::testing::Values(support::FileStep::CreateTemporary, support::FileStep::Write, support::FileStep::Sync,
                      support::FileStep::Rename);
std::string FileStepName(const ::testing::TestParamInfo<support::FileStep>& info);

} // namespace verbalyn::testing
