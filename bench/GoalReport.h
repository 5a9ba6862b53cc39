// The drawing engine's speed goals read off one benchmark run: each form's median against its
// yardstick's median from the same run, so that whatever load the machine is under falls on
// both. Printed after the results, with console output only (JSON and CSV stay parseable).
//
// On a shared machine one run's medians can move by more than a goal's margin, so where both
// sides were repeated each ratio comes with the range its medians' spread allows, and a goal
// inside that range reads "unsettled" rather than met or missed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SpeedGoal {
  enum class Reads {
    SpeedUp,    // the yardstick's time over the form's: met when at least `goal`
    TimeRatio,  // the form's time over the yardstick's: met when at most `goal`
  };
  std::string path;      // whose forms: the chosen ones, or a processor class's
  std::string what;      // what is compared
  std::string measured;  // the form's benchmark name, as registered
  std::string against;   // the yardstick's
  Reads reads;
  double goal;
};

// Passes every report on to `display` and keeps each benchmark's median CPU time: the "median"
// aggregate where repetitions made one, otherwise the median of its iteration runs; and, with
// repetitions, their coefficient of variation and number.
class GoalReporter : public benchmark::BenchmarkReporter {
 public:
  GoalReporter(benchmark::BenchmarkReporter* display, std::vector<SpeedGoal> goals);
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // The median CPU time in nanoseconds of the benchmark of that registered name; negative when
  // it did not run (filtered out, or failed).
  double MedianNs(const std::string& name) const;
  // How far a benchmark's median may be off, as a fraction of it: two standard errors of the
  // median of its repetitions (1.2533 sigma / sqrt(n) for a normal spread), from their
  // coefficient of variation. 0 when it was not repeated.
  double MedianSpread(const std::string& name) const;
  // One line per goal whose two benchmarks ran: the ratio, the range the spread of the two
  // medians allows where both were repeated, the goal, and "met", "MISSED" or "unsettled"
  // (the goal lies inside that range).
  std::string Table() const;

 private:
  struct Spread {
    double cv = 0;
    std::int64_t repetitions = 0;
  };
  benchmark::BenchmarkReporter* m_display;
  std::vector<SpeedGoal> m_goals;
  std::map<std::string, double> m_medians;
  std::map<std::string, Spread> m_spreads;
  std::map<std::string, std::vector<double>> m_samples;
};
