// The drawing engine's speed goals read off one benchmark run: each form's median against its
// yardstick's median from the same run, so that whatever load the machine is under falls on
// both. Printed after the results, with console output only (JSON and CSV stay parseable).
#pragma once

#include <benchmark/benchmark.h>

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

// Passes every report on to `display` and keeps each benchmark's median time: the "median"
// aggregate where repetitions made one, otherwise the median of its iteration runs.
class GoalReporter : public benchmark::BenchmarkReporter {
 public:
  GoalReporter(benchmark::BenchmarkReporter* display, std::vector<SpeedGoal> goals);
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // The median time in nanoseconds of the benchmark of that registered name; negative when
  // it did not run (filtered out, or failed).
  double MedianNs(const std::string& name) const;
  // One line per goal whose two benchmarks ran: the ratio, the goal and whether it is met.
  std::string Table() const;

 private:
  benchmark::BenchmarkReporter* m_display;
  std::vector<SpeedGoal> m_goals;
  std::map<std::string, double> m_medians;
  std::map<std::string, std::vector<double>> m_samples;
};
