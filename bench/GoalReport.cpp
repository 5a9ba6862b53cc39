#include "bench/GoalReport.h"

#include <algorithm>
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
    const double ns = ToNanoseconds(run.GetAdjustedRealTime(), run.time_unit);
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") m_medians[name] = ns;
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

std::string GoalReporter::Table() const {
  std::string out;
  char line[256];
  for (const SpeedGoal& g : m_goals) {
    const double measured = MedianNs(g.measured), against = MedianNs(g.against);
    if (measured <= 0 || against <= 0) continue;
    const bool speedUp = g.reads == SpeedGoal::Reads::SpeedUp;
    const double ratio = speedUp ? against / measured : measured / against;
    const bool met = speedUp ? ratio >= g.goal : ratio <= g.goal;
    // A time ratio near its goal is shown to three places, so that one just over it does not read as equal.
    std::snprintf(line, sizeof line, "  %-10s%-48s %7.*f  %s %.2f  %s\n", g.path.c_str(), g.what.c_str(), speedUp ? 2 : 3, ratio,
                  speedUp ? ">=" : "<=", g.goal, met ? "met" : "MISSED");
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
  GetOutputStream() << "\nSpeed goals, as ratios of medians in this run:\n" << table << std::flush;
}
