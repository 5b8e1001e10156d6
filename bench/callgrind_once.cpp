#include "callgrind_once.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "operation.h"

// The measured call of each kind, in a function named for valgrind's --toggle-collect.
extern "C" {

using MeasuredCall = bool (*)(const PreparedOperation&);

__attribute__((noinline)) bool ferrule_bench_one_parse(const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_parse_text(const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_pugixml(const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_pugixml_buffer(
    const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_open(const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_get_settings(const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_set_settings(const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_set_settings_changing(
    const PreparedOperation& operation) {
  return operation.call();
}

__attribute__((noinline)) bool ferrule_bench_one_copy(const PreparedOperation& operation) {
  return operation.call();
}

}  // extern "C"

namespace {

// Each operation runs this often just before its measured call, so that the measured call
// finds the heap as it is in a loop of such calls rather than after other work.
constexpr int kWarmUps = 3;

// The function that holds the measured call of `kind`; null for a kind without one.
MeasuredCall MeasuredCallOf(const std::string& kind) {
  static const std::pair<const char*, MeasuredCall> kCalls[] = {
      {"parse", ferrule_bench_one_parse},
      {"parse_text", ferrule_bench_one_parse_text},
      {"pugixml", ferrule_bench_one_pugixml},
      {"pugixml_buffer", ferrule_bench_one_pugixml_buffer},
      {"open", ferrule_bench_one_open},
      {"get_settings", ferrule_bench_one_get_settings},
      {"set_settings", ferrule_bench_one_set_settings},
      {"set_settings_changing", ferrule_bench_one_set_settings_changing},
      {"copy", ferrule_bench_one_copy},
  };
  for (const auto& [name, call] : kCalls) {
    if (kind == name) return call;
  }
  return nullptr;
}

// The setup, the warm-ups (each followed by its reset), then the measured call; 0 when every
// call succeeded.
int WarmThenOnce(const OperationKind& kind, MeasuredCall measured, const std::string& input) {
  PreparedOperation operation;
  try {
    operation = kind.prepare(input);
  } catch (const std::exception& error) {
    std::cerr << "ferrule-bench: " << error.what() << '\n';
    return 1;
  }
  bool ok = true;
  for (int i = 0; i < kWarmUps; ++i) {
    ok = operation.call() && ok;
    if (operation.reset) operation.reset();
  }
  return measured(operation) && ok ? 0 : 1;
}

}  // namespace

int RunOnceForCallgrind(const std::string& kind, const std::string& input) {
  const OperationKind* operation = FindOperationKind(kind);
  const MeasuredCall measured = MeasuredCallOf(kind);
  if (operation == nullptr || measured == nullptr) {
    std::cerr << "ferrule-bench: no operation of kind " << kind << '\n';
    return 2;
  }
  const int status = WarmThenOnce(*operation, measured, input);
  if (status == 1) std::cerr << "ferrule-bench: " << kind << " of " << input << " failed\n";
  return status;
}

int RunEachOnce(const std::string& guiFolder) {
  int worst = 0;
  for (const OperationKind& kind : OperationKinds()) {
    const bool onFile = kind.input == OperationInput::kFile;
    worst = std::max(
        worst, RunOnceForCallgrind(kind.name, onFile ? guiFolder + "/ferrule.xml" : guiFolder));
  }
  return worst;
}
