/*
 * Checks the verdict table of a GoalReporter with benchmark runs made up by hand, so no benchmark
 * executes and the ratios are known beforehand. Small builders make the runs: a median and a
 * coefficient of variation for a repeated benchmark, or a plain iteration run. TableOf feeds them
 * to a reporter, one ReportRuns call for each list, and the tests read the verdict from the last
 * word of the text and look for the ratio or range in it.
 */
#include "bench/GoalReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

// Takes the runs and shows nothing.
class Silent : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<BenchRun>&) override {}
};

// For "cv" the two time arguments are not seconds but plain fractions, 0.05 for 5 %, which is why
// the unit changes to a percentage.
BenchRun Aggregate(const std::string& name, const char* statistic, double cpuSeconds, double wallSeconds,
              std::int64_t repetitions) {
  BenchRun r;
  r.run_name.function_name = name;
  r.run_type = BenchRun::RT_Aggregate;
  r.aggregate_name = statistic;
  r.aggregate_unit = std::string(statistic) == "cv" ? benchmark::StatisticUnit::kPercentage : benchmark::StatisticUnit::kTime;
  // The library divides accumulated times by the iterations, so 1 leaves the given values as they
  // are.
  r.iterations = 1;
  r.repetitions = repetitions;
  r.time_unit = benchmark::kNanosecond;
  r.cpu_accumulated_time = cpuSeconds;
  r.real_accumulated_time = wallSeconds;
  return r;
}

// A benchmark repeated `repetitions` times: its median CPU time in nanoseconds and the CPU
// times' coefficient of variation; the wall clock read `wallNs` and varied by `wallCv`.
std::vector<BenchRun> Repeated(const std::string& name, double cpuNs, double cv, std::int64_t repetitions, double wallNs,
                          double wallCv) {
  return {Aggregate(name, "median", cpuNs * 1e-9, wallNs * 1e-9, repetitions),
          Aggregate(name, "cv", cv, wallCv, repetitions)};
}

// A benchmark run once, without repetitions: one iteration run.
std::vector<BenchRun> Once(const std::string& name, double ns) {
  BenchRun r;
  r.run_name.function_name = name;
  r.iterations = 1;
  r.time_unit = benchmark::kNanosecond;
  r.cpu_accumulated_time = r.real_accumulated_time = ns * 1e-9;
  return {r};
}

std::string TableOf(const std::vector<SpeedGoal>& goals, const std::vector<std::vector<BenchRun>>& reports) {
  Silent display;
  GoalReporter reporter(&display, goals);
  for (const std::vector<BenchRun>& runs : reports) reporter.ReportRuns(runs);
  return reporter.Table();
}

const SpeedGoal kSpeedUp{"chosen", "copy", "fast", "yardstick", SpeedGoal::Reads::SpeedUp, 1.5};
const SpeedGoal kTimeRatio{"chosen", "step", "fast", "yardstick", SpeedGoal::Reads::TimeRatio, 0.3};

// A speed-up is the yardstick's time over the fast one's and has to reach the goal; a time ratio
// is the reverse and has to stay within it. The verdict is "unsettled" when the goal lies inside
// the range.
struct Case {
  const char* what;
  SpeedGoal goal;
  double fastNs, fastCv, yardstickNs, yardstickCv;
  std::int64_t fastRepetitions, yardstickRepetitions;
  const char* verdict;  // the line's last word
  const char* range;    // in the line, or nullptr where none should be shown
};

// Two standard errors of each median: 2 * 1.2533 * cv / sqrt(n), combined on the ratio's logarithm.
const Case kCases[] = {
    {"clear speed-up", kSpeedUp, 100, 0.05, 200, 0.05, 16, 16, "met", "1.91-2.09"},
    {"clear shortfall", kSpeedUp, 100, 0.05, 120, 0.05, 16, 16, "MISSED", "1.15-1.25"},
    {"speed-up within the spread", kSpeedUp, 100, 0.3, 160, 0.3, 9, 9, "unsettled", "1.17-2.20"},
    {"time ratio met", kTimeRatio, 250, 0.02, 1000, 0.02, 9, 9, "met", "0.244-0.256"},
    {"time ratio missed", kTimeRatio, 350, 0.02, 1000, 0.02, 9, 9, "MISSED", "0.342-0.358"},
    {"time ratio within the spread", kTimeRatio, 310, 0.2, 1000, 0.2, 9, 9, "unsettled", "0.249-0.386"},
    {"one side unrepeated reads the point", kTimeRatio, 290, 0.2, 1000, 0, 9, 1, "met", nullptr},
};

// Without a space find_last_of gives npos, and adding 1 wraps to 0, so the whole string comes
// back.
std::string LastWord(const std::string& line) {
  std::string s = line;
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s.substr(s.find_last_of(' ') + 1);
}

// The third case worked out: 2 * 1.2533 * 0.3 / sqrt(9) = 0.2507 for each side, ln(1.2507) =
// 0.2237, and both together sqrt(2) * 0.2237 = 0.316. The ratio 160 / 100 = 1.6 times e^-0.316 and
// e^0.316 gives 1.17-2.20, and the goal of 1.5 lies between them.
TEST(GoalReportTest, ReadsEachGoalWithTheRangeItsMediansAllow) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string table =
        TableOf({c.goal}, {Repeated("fast", c.fastNs, c.fastCv, c.fastRepetitions, c.fastNs, c.fastCv),
                           Repeated("yardstick", c.yardstickNs, c.yardstickCv, c.yardstickRepetitions, c.yardstickNs,
                                    c.yardstickCv)});
    EXPECT_EQ(LastWord(table), c.verdict) << table;
    if (c.range) {
      EXPECT_NE(table.find(c.range), std::string::npos) << table;
    } else {
      EXPECT_EQ(table.find('-'), std::string::npos) << table;
    }
  }
}

// A shared machine's preemption shows on the wall clock only: the goal is read from CPU time.
TEST(GoalReportTest, ReadsCpuTimeNotTheWallClock) {
  // By the wall clock the ratio would be 900 / 1000 = 0.9 and miss the goal of 0.3; by CPU time it
  // is 250 / 1000 = 0.25.
  const std::string table = TableOf({kTimeRatio}, {Repeated("fast", 250, 0.01, 9, 900, 0.6),
                                                   Repeated("yardstick", 1000, 0.01, 9, 1000, 0.6)});
  EXPECT_NE(table.find("0.250"), std::string::npos) << table;
  EXPECT_EQ(LastWord(table), "met") << table;
}

TEST(GoalReportTest, UnrepeatedBenchmarksAreReadByTheMedianOfTheirRuns) {
  std::vector<BenchRun> fast = Once("fast", 100);
  // The runs are now 100, 400 and 110, so the median is 110 and the speed-up 220 / 110 = 2.00;
  // their mean of 203 would give 1.08 and miss the goal.
  for (double ns : {400.0, 110.0}) fast.push_back(Once("fast", ns)[0]);
  const std::string table = TableOf({kSpeedUp}, {fast, Once("yardstick", 220)});
  EXPECT_NE(table.find("2.00"), std::string::npos) << table;
  EXPECT_EQ(LastWord(table), "met") << table;
}

TEST(GoalReportTest, LeavesOutAGoalWithASideThatDidNotRun) {
  EXPECT_EQ(TableOf({kSpeedUp, kTimeRatio}, {Once("fast", 100)}), "");
  BenchRun failed = Once("yardstick", 50)[0];
  // A run with an error counts as not run; otherwise its 50 ns would put a speed-up of 0.50 in the
  // table.
  failed.error_occurred = true;
  EXPECT_EQ(TableOf({kSpeedUp}, {Once("fast", 100), {failed}}), "");
}

}  // namespace
