// One strategy of a strategy file as the export and import dialogs hold it.
#pragma once

#include <string>

struct StrategyRecord {
    int version = 0;
    std::string market;  // UTF-8, as every text inside the program
    std::string code;
    std::string name;
    int nums = 0;
    int length = 0;
    std::string op;  // gene letters
    int dbegin = 0;
    int dend = 0;
    std::string report;    // export: CRPT as stored; import: the file's Base64 text
    std::string tradelog;  // export: empty; import: the file's Base64 text
    int checked = 0;
};
