/*
 * Turns measured times, instruction counts and allocation counts into table rows, each setting one
 * operation against a baseline. TimeRows looks results up by operation name through OperationRows,
 * so the names written here must equal the registered ones; a name without a result yields a
 * negative time or a "-" count. It adds growth rows for each nonzero padding and then the two
 * width rows. AllocationRows is independent of those results: it opens a panel of its own and
 * counts directly.
 */
#include "operation_rows.h"

#include <memory>

#include "allocation_counter.h"
#include "bench_host.h"
#include "bench_inputs.h"
#include "panel_benchmarks.h"
#include "ratio_row.h"

namespace {

// Both goals may be left out: {} sets none, and {1.5} sets one for the time alone.
struct Goals {
  double time = 0;          // 0: none
  double instructions = 0;  // 0: none
};

// Goals of the rows that compare an operation with its baseline: of the time and of the
// instructions.
constexpr Goals kParseGoals = {1.5, 2.2};     // over pugixml's load_file
constexpr Goals kParseTextGoals = {3, 2.2};   // over pugixml's load_buffer
constexpr Goals kOpenGoals = {2.2, 2.2};      // over the parse
constexpr Goals kReadGoals = {3, 2.5};        // over the copy
constexpr Goals kPushGoals = {4, 3};          // over the copy
constexpr Goals kChangingPushGoals = {8, 6};  // over the copy
constexpr double kFlatGrowthGoal = 1.5;       // read and push with more views
constexpr double kWidthGoal = 12;             // ten times as wide
constexpr double kPushAllocationGoal = 2;     // over the copy's

// Keeps references only, so the times and counts must outlive it.
class OperationRows {
 public:
  OperationRows(const MedianCollector& times, const InstructionCounts& counts)
      : times_(times), counts_(counts) {}

  // The row of operation `name` against operation `baseName`.
  TableRow Row(std::string measure, const std::string& name, std::string baseline,
               const std::string& baseName, Goals goals) const {
    TableRow row =
        RatioRow(std::move(measure), Time(name), std::move(baseline), Time(baseName), goals.time);
    const auto count = counts_.byName.find(name);
    const auto baseCount = counts_.byName.find(baseName);
    const bool counted = count != counts_.byName.end();
    const bool baseCounted = baseCount != counts_.byName.end();
    row.instructions = counted ? FormatCount(count->second) : "-";
    row.baselineInstructions = baseCounted ? FormatCount(baseCount->second) : "-";
    // -1 marks a ratio that cannot be formed, because a count is missing or the baseline is zero.
    // Counts of 300 and 100 give 3.
    const double ratio = counted && baseCounted && baseCount->second > 0
                             ? double(count->second) / double(baseCount->second)
                             : -1;
    row.instructionRatio = FormatNumber(ratio, 2);
    // Without an instruction goal, the goal and met cells keep their defaults.
    if (goals.instructions > 0) {
      row.instructionGoal = GoalText(goals.instructions);
      row.instructionMet = MetText(ratio, goals.instructions);
    }
    return row;
  }

  double Nanoseconds(const std::string& name) const { return times_.Nanoseconds(name); }

 private:
  // Pairs the raw number, which the ratio needs, with the text that the table shows. The number is
  // negative when there was no measurement.
  Measured Time(const std::string& name) const {
    const double nanoseconds = times_.Nanoseconds(name);
    return {nanoseconds, FormatTime(nanoseconds)};
  }

  const MedianCollector& times_;
  const InstructionCounts& counts_;
};

// Compares each operation on the padded description with the same operation on the plain one. The
// parse row has no goal of its own, since its growth becomes the goal of the open row.
void AddGrowthRows(const OperationRows& rows, int padding, std::vector<TableRow>& out) {
  const std::string views = "+" + std::to_string(padding) + "x views";
  const std::string parse = OperationName("parse", padding);
  out.push_back(rows.Row("growth: parse " + views, parse, "parse", "parse/0", {}));
  const double parsePadded = rows.Nanoseconds(parse);
  const double parsePlain = rows.Nanoseconds("parse/0");
  // If the parse goes from 2 ms to 18 ms, the growth is 9 and the open may take up to 9 times its
  // plain time. The checks keep out missing times, which are negative, and a division by zero.
  const double parseGrowth = parsePadded >= 0 && parsePlain > 0 ? parsePadded / parsePlain : 0;
  // The open may grow as the parse does; no goal (0) when the parse did not run.
  out.push_back(rows.Row("growth: open " + views, OperationName("open", padding), "open", "open/0",
                         {parseGrowth}));
  // Marks the goal as derived from the parse; with no goal there is nothing to mark.
  if (parseGrowth > 0) out.back().goal += " (parse)";
  // Reads and pushes get a fixed goal instead: their time should stay nearly flat, however many
  // views were added.
  for (const auto& [measure, kind] :
       {std::pair{"read", "get_settings"}, {"push", "set_settings"}}) {
    out.push_back(rows.Row(std::string("growth: ") + measure + " " + views,
                           OperationName(kind, padding), measure, OperationName(kind, 0),
                           {kFlatGrowthGoal}));
  }
}

// The wide against the narrow of a width row's operation, `kind` on inputs labelled
// "prefix_N".
TableRow WidthRow(const OperationRows& rows, const std::string& measure, const char* kind,
                  const std::string& prefix, const int (&attributes)[2]) {
  // Builds the input's label: prefix "window" and count 10 give "window_10". In `attributes` the
  // narrow count comes first and the wide one second.
  const auto label = [&](int count) { return prefix + "_" + std::to_string(count); };
  return rows.Row(measure + std::to_string(attributes[1]) + " attributes",
                  OperationName(kind, label(attributes[1])),
                  std::to_string(attributes[0]) + " attributes",
                  OperationName(kind, label(attributes[0])), {kWidthGoal});
}

// Uses the plain counts as both value and text. A goal of 0 means the row has none.
TableRow AllocationRow(std::string measure, uint64_t count, uint64_t copyCount, double goal) {
  return RatioRow(std::move(measure), {double(count), std::to_string(count)}, "deep copy of it",
                  {double(copyCount), std::to_string(copyCount)}, goal);
}

}  // namespace

std::vector<TableRow> TimeRows(const MedianCollector& times, const InstructionCounts& counts) {
  const OperationRows rows(times, counts);
  // The "/0" names are the runs on the description without padding.
  std::vector<TableRow> out = {
      rows.Row("parse: zXML::ParseFile ferrule.xml", "parse/0", "pugixml load_file", "pugixml/0",
               kParseGoals),
      rows.Row("parse from memory: zXML::ParseText", "parse_text/0",
               "pugixml load_buffer, same bytes", "pugixml_buffer/0", kParseTextGoals),
      rows.Row("open: CreateGUI + AddHandlers", "open/0", "parse", "parse/0", kOpenGoals),
      rows.Row("read: GetSettings, fresh record", "get_settings/0", "deep copy of it", "copy/0",
               kReadGoals),
      rows.Row("push: SetSettings, full record", "set_settings/0", "deep copy of it", "copy/0",
               kPushGoals),
      rows.Row("push, changing: SetSettings, two records in turn", "set_settings_changing/0",
               "deep copy of it", "copy/0", kChangingPushGoals),
  };
  // Padding 0 is the baseline of the growth rows, so it gets none itself.
  for (int padding : kPaddings) {
    if (padding != 0) AddGrowthRows(rows, padding, out);
  }
  out.push_back(WidthRow(rows, "width: open, window of ", "open", "window", kWindowAttributes));
  out.push_back(WidthRow(rows, "width: ParseFile, track of ", "parse", "track", kTrackAttributes));
  return out;
}

std::vector<TableRow> AllocationRows(const std::string& guiFolder) {
  const std::shared_ptr<BenchHost> host = OpenedBenchHost(guiFolder);
  moXIExportGUI& gui = host->ExportGUI();
  // The first calls warm: they may set up what later calls reuse.
  const zRecord full = FullRecord(*host);
  // This push must stay ahead of the counted ones, or its one-time setup would be charged to them.
  gui.SetSettings(full);
  // Created outside the counted call, so that only the allocations of GetSettings itself are
  // counted.
  zRecord read;
  const uint64_t reads = CountAllocations([&] { gui.GetSettings(read); });
  const uint64_t pushes = CountAllocations([&] { gui.SetSettings(full); });
  // The copy is constructed inside the counted call. This count is the baseline of both rows: 250
  // allocations per push against 100 per copy would be a ratio of 2.5, over the goal of 2.
  const uint64_t copies = CountAllocations([&] { zRecord copy(full); });
  return {
      AllocationRow("memory: allocations per GetSettings", reads, copies, 0),
      AllocationRow("memory: allocations per SetSettings", pushes, copies, kPushAllocationGoal)};
}
