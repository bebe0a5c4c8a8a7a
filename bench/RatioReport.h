#pragma once
// A benchmark main that also prints "<label> X us vs bare Bullet Y us, ratio Z" for a pair of
// benchmarks: ours against the same work straight in Bullet.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReport : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        microseconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // Runs the program's benchmarks, then prints the ratio of `ours` over `bare`.
  static int Main(int argc, char** argv, const char* label, const char* ours, const char* bare) {
    benchmark::Initialize(&argc, argv);
    RatioReport reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double a = reporter.microseconds_[ours], b = reporter.microseconds_[bare];
    if (a > 0 && b > 0) std::printf("%s %.1f us vs bare Bullet %.1f us, ratio %.2f\n", label, a, b, a / b);
    benchmark::Shutdown();
    return 0;
  }

private:
  std::map<std::string, double> microseconds_;
};
