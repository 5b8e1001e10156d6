// The rows of the operations measured inside this process: their times against their
// baselines (with the instruction counts beside them), the growth with the description's
// size, the width rows, and the allocations of a GetSettings and a SetSettings.
#pragma once

#include <string>
#include <vector>

#include "instruction_counts.h"
#include "median_collector.h"
#include "result_table.h"

std::vector<TableRow> TimeRows(const MedianCollector& times, const InstructionCounts& counts);

// Counted on a panel of `guiFolder`. Throws std::runtime_error when it cannot be opened.
std::vector<TableRow> AllocationRows(const std::string& guiFolder);
