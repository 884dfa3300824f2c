/*
 * Collects a place and a time for each word and works out percentages and percentiles when they
 * are asked for. Add stores each time twice, overall and by length bucket, so the count of overall
 * times also serves as the number of pairs.
 */
#include "bench/peers/suggestion_tally.h"

#include <algorithm>
#include <cmath>

namespace verbalyn::bench {

std::size_t LengthBucket(std::size_t typedLength) {
  if (typedLength <= 4)
    return 0;
  if (typedLength <= 7)
    return 1;
  return typedLength <= 10 ? 2 : 3;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty())
    return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  // With 10 values, a share of 0.95 gives rank 10 and index 9. The clamp keeps a share of 0 from
  // wrapping below index 0.
  const std::size_t at = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void SuggestionTally::Add(std::size_t typedLength, double micros, std::size_t place) {
  first_ += place == 1 ? 1 : 0;
  six_ += place != 0 ? 1 : 0;
  micros_.push_back(micros);
  bucketMicros_[LengthBucket(typedLength)].push_back(micros);
}

double SuggestionTally::FirstPercent() const {
  return micros_.empty() ? 0 : 100.0 * static_cast<double>(first_) / static_cast<double>(micros_.size());
}

double SuggestionTally::SixPercent() const {
  return micros_.empty() ? 0 : 100.0 * static_cast<double>(six_) / static_cast<double>(micros_.size());
}

double SuggestionTally::MedianMicrosOfBucket(std::size_t bucket) const {
  // Percentile gives 0 for an empty list, so -1 marks an untimed bucket.
  return bucketMicros_[bucket].empty() ? -1 : Percentile(bucketMicros_[bucket], 0.5);
}

} // namespace verbalyn::bench
