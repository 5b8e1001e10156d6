/*
 * Lays out result rows as an aligned table or as tab-separated text, and formats the numbers that
 * fill them. One column list drives both outputs, the header and the width calculation, so a new
 * column needs only a field in TableRow and an entry in that list. The formatters share "-" as the
 * mark for a value that was not measured.
 */
#include "result_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct Column {
  const char* header;
  // A pointer to member, so the same loop can read a cell of any row or write the header's.
  std::string TableRow::*cell;
  bool alignRight;  // numbers
};

const Column kColumns[] = {
    {"measure", &TableRow::measure, false},
    {"value", &TableRow::value, true},
    {"Ir", &TableRow::instructions, true},
    {"baseline", &TableRow::baseline, false},
    {"value", &TableRow::baselineValue, true},
    {"Ir", &TableRow::baselineInstructions, true},
    {"ratio", &TableRow::ratio, true},
    {"Ir ratio", &TableRow::instructionRatio, true},
    {"goal", &TableRow::goal, false},
    {"met", &TableRow::met, false},
    {"Ir goal", &TableRow::instructionGoal, false},
    {"Ir met", &TableRow::instructionMet, false},
};
constexpr size_t kColumnCount = std::size(kColumns);

using Widths = std::array<size_t, kColumnCount>;

void PrintRow(const TableRow& row, const Widths& widths, std::ostream& out) {
  std::string line;
  for (size_t column = 0; column < kColumnCount; ++column) {
    const std::string& cell = row.*kColumns[column].cell;
    // Each width must be at least the cell's size, or this unsigned subtraction wraps; PrintTable
    // widens over the header and all rows before it prints.
    const std::string fill(widths[column] - cell.size(), ' ');
    line += kColumns[column].alignRight ? fill + cell : cell + fill;
    if (column + 1 < kColumnCount) line += "  ";
  }
  // Drops the padding at the end. On a blank line the search gives npos, and npos + 1 is 0, so the
  // whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

// The header is a row like the others, so it is measured and printed by the same code.
TableRow Header() {
  TableRow header;
  for (const Column& column : kColumns) header.*column.cell = column.header;
  return header;
}

}  // namespace

void PrintTable(const std::vector<TableRow>& rows, std::ostream& out) {
  const TableRow header = Header();
  Widths widths{};
  auto widen = [&widths](const TableRow& row) {
    for (size_t column = 0; column < kColumnCount; ++column) {
      widths[column] = std::max(widths[column], (row.*kColumns[column].cell).size());
    }
  };
  widen(header);
  for (const TableRow& row : rows) widen(row);
  PrintRow(header, widths, out);
  for (const TableRow& row : rows) PrintRow(row, widths, out);
}

void PrintTabSeparated(const std::vector<TableRow>& rows, std::ostream& out) {
  const auto print = [&out](const TableRow& row) {
    for (size_t column = 0; column < kColumnCount; ++column) {
      out << row.*kColumns[column].cell << (column + 1 < kColumnCount ? '\t' : '\n');
    }
  };
  print(Header());
  for (const TableRow& row : rows) print(row);
}

std::string FormatTime(double nanoseconds) {
  // Written as a negation so that NaN, which fails every comparison, also gives "-".
  if (!(nanoseconds >= 0)) return "-";
  const char* unit = "ns";
  double value = nanoseconds;
  // Largest scale first, since the first match wins; below 1000 the value stays in ns.
  for (const auto& [scale, name] : {std::pair{1e9, "s"}, {1e6, "ms"}, {1e3, "us"}}) {
    if (nanoseconds >= scale) {
      value = nanoseconds / scale;
      unit = name;
      break;
    }
  }
  // Keeps three significant digits: 1234567 ns becomes "1.23 ms", 45600 ns "45.6 us" and 789 ns
  // "789 ns".
  const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
  return FormatNumber(value, decimals) + " " + unit;
}

std::string FormatNumber(double value, int decimals) {
  if (!std::isfinite(value) || value < 0) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string FormatCount(unsigned long long count) {
  std::string digits = std::to_string(count);
  // Works from the right, so an inserted comma never shifts a position still to come: 1234567
  // becomes 1234,567 and then 1,234,567.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}
