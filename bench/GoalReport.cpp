#include "bench/GoalReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>

namespace {

double ToNanoseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return value;
    case benchmark::kMicrosecond: return value * 1e3;
    case benchmark::kMillisecond: return value * 1e6;
    case benchmark::kSecond: return value * 1e9;
  }
  return value;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

GoalReporter::GoalReporter(benchmark::BenchmarkReporter* display, std::vector<SpeedGoal> goals)
    : m_display(display), m_goals(std::move(goals)) {}

bool GoalReporter::ReportContext(const Context& context) {
  m_display->SetOutputStream(&GetOutputStream());
  m_display->SetErrorStream(&GetErrorStream());
  return m_display->ReportContext(context);
}

void GoalReporter::ReportRuns(const std::vector<Run>& runs) {
  m_display->ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const std::string& name = run.run_name.function_name;
    // The thread's CPU time, not the wall clock's: on a shared machine the time the benchmark was
    // not running at all (preempted, or its virtual processor held back by the host) lands on
    // the wall clock only, and there it moved a copy's median by half at times.
    const double ns = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") m_medians[name] = ns;
      // A percentage aggregate holds its fraction as it stands, not divided by iterations.
      if (run.aggregate_name == "cv" && run.aggregate_unit == benchmark::StatisticUnit::kPercentage)
        m_spreads[name] = Spread{run.cpu_accumulated_time, run.repetitions};
    } else {
      m_samples[name].push_back(ns);
    }
  }
}

double GoalReporter::MedianNs(const std::string& name) const {
  if (const auto m = m_medians.find(name); m != m_medians.end()) return m->second;
  if (const auto s = m_samples.find(name); s != m_samples.end() && !s->second.empty()) return Median(s->second);
  return -1;
}

double GoalReporter::MedianSpread(const std::string& name) const {
  const auto s = m_spreads.find(name);
  if (s == m_spreads.end() || s->second.repetitions < 2) return 0;
  return 2 * 1.2533 * s->second.cv / std::sqrt(static_cast<double>(s->second.repetitions));
}

std::string GoalReporter::Table() const {
  std::string out;
  char line[256];
  for (const SpeedGoal& g : m_goals) {
    const double measured = MedianNs(g.measured), against = MedianNs(g.against);
    if (measured <= 0 || against <= 0) continue;
    const bool speedUp = g.reads == SpeedGoal::Reads::SpeedUp;
    const double ratio = speedUp ? against / measured : measured / against;
    // The two medians' errors combined on the ratio's logarithm, so the range is the same
    // whichever way round the ratio is taken. Only where both sides were repeated.
    const double spreadMeasured = MedianSpread(g.measured), spreadAgainst = MedianSpread(g.against);
    const bool ranged = spreadMeasured > 0 && spreadAgainst > 0;
    const double logSpread = std::hypot(std::log1p(spreadMeasured), std::log1p(spreadAgainst));
    const double low = ranged ? ratio * std::exp(-logSpread) : ratio, high = ranged ? ratio * std::exp(logSpread) : ratio;
    const bool met = speedUp ? low >= g.goal : high <= g.goal;
    const bool missed = speedUp ? high < g.goal : low > g.goal;
    // A time ratio near its goal is shown to three places, so that one just over it does not read as equal.
    const int places = speedUp ? 2 : 3;
    char range[64] = "";
    if (ranged) std::snprintf(range, sizeof range, "%.*f-%.*f", places, low, places, high);
    std::snprintf(line, sizeof line, "  %-10s%-48s %7.*f %13s  %s %.2f  %s\n", g.path.c_str(), g.what.c_str(), places, ratio,
                  range, speedUp ? ">=" : "<=", g.goal, met ? "met" : missed ? "MISSED" : "unsettled");
    out += line;
  }
  return out;
}

void GoalReporter::Finalize() {
  m_display->Finalize();
  // Only beside the console's table: other formats are read by programs.
  if (!dynamic_cast<benchmark::ConsoleReporter*>(m_display)) return;
  const std::string table = Table();
  if (table.empty()) return;
  GetOutputStream() << "\nSpeed goals, as ratios of medians in this run (with the range their repetitions' spread allows):\n"
                    << table << std::flush;
}
