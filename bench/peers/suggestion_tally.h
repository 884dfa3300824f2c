// What one suggester did on one half: where the correction came, and how long each word took,
// summed up as the benchmark's table reports it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace verbalyn::bench {

// The typed lengths the table's time columns group by: up to 4, 5-7, 8-10, 11 and more.
constexpr std::size_t kLengthBuckets = 4;
constexpr std::array<std::string_view, kLengthBuckets> kLengthBucketNames = {"≤4", "5-7", "8-10", "≥11"};
std::size_t LengthBucket(std::size_t typedLength);

// The value at fraction `share` (0.5 for the median) of `values` by nearest rank; 0 when empty.
double Percentile(std::vector<double> values, double share);

class SuggestionTally {
public:
  // `place` is the correction's place among the suggestions, 1 for first, 0 when absent.
  void Add(std::size_t typedLength, double micros, std::size_t place);

  std::size_t Pairs() const { return micros_.size(); }
  double FirstPercent() const;
  double SixPercent() const;
  double MedianMicros() const { return Percentile(micros_, 0.5); }
  double P95Micros() const { return Percentile(micros_, 0.95); }
  // Negative when no word of the bucket was timed.
  double MedianMicrosOfBucket(std::size_t bucket) const;

private:
  std::size_t first_ = 0;
  std::size_t six_ = 0;
  std::vector<double> micros_;
  std::array<std::vector<double>, kLengthBuckets> bucketMicros_;
};

} // namespace verbalyn::bench
