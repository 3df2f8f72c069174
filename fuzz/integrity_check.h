// What every fuzzer that builds a table checks after each step: the model's integrity check
// (model/integrity.h) finds no fault; else the faults are printed and the input is a finding.
#pragma once
#include "model/integrity.h"
#include "model/table.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline void CheckTable(const TTable& table, const char* where) {
    const std::vector<std::string> faults = CheckIntegrity(table);
    if (faults.empty()) return;
    std::fprintf(stderr, "the table breaks its integrity %s:\n", where);
    for (const std::string& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
    std::abort();
}
