#include "bench/result_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr size_t kColumns = 7;
using Cells = std::array<const std::string*, kColumns>;

Cells CellsOf(const TableRow& row) {
  return {&row.measure, &row.value, &row.baseline, &row.baselineValue,
          &row.ratio,   &row.goal,  &row.met};
}

// Text columns are aligned left, numbers right.
constexpr std::array<bool, kColumns> kAlignRight = {false, true, false, true, true, false, false};

void PrintRow(const Cells& cells, const std::array<size_t, kColumns>& widths, std::ostream& out) {
  std::string line;
  for (size_t column = 0; column < kColumns; ++column) {
    const std::string& cell = *cells[column];
    const std::string fill(widths[column] - cell.size(), ' ');
    line += kAlignRight[column] ? fill + cell : cell + fill;
    if (column + 1 < kColumns) line += "  ";
  }
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

}  // namespace

void PrintTable(const std::vector<TableRow>& rows, std::ostream& out) {
  const TableRow header{"measure", "value", "baseline", "value", "ratio", "goal", "met"};
  std::array<size_t, kColumns> widths{};
  auto widen = [&widths](const TableRow& row) {
    const Cells cells = CellsOf(row);
    for (size_t column = 0; column < kColumns; ++column) {
      widths[column] = std::max(widths[column], cells[column]->size());
    }
  };
  widen(header);
  for (const TableRow& row : rows) widen(row);
  PrintRow(CellsOf(header), widths, out);
  for (const TableRow& row : rows) PrintRow(CellsOf(row), widths, out);
}

std::string FormatTime(double nanoseconds) {
  if (!(nanoseconds >= 0)) return "-";
  const char* unit = "ns";
  double value = nanoseconds;
  if (value >= 1e6) {
    value /= 1e6;
    unit = "ms";
  } else if (value >= 1e3) {
    value /= 1e3;
    unit = "us";
  }
  const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
  return FormatNumber(value, decimals) + " " + unit;
}

std::string FormatNumber(double value, int decimals) {
  if (!std::isfinite(value) || value < 0) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
