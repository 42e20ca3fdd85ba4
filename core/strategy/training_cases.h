// The back-test's days of the loaded stock. A case's inputs are the 21 states
// of day k (terminals a to u); it trades at the open of day k + 1.
#pragma once

#include <vector>

#include "core/gep/training_case.h"

// The cases of the interval [firstDay, lastDay) over plain series, oldest
// first. The first index is the first day dated at least firstDay, the end
// index the first dated at least lastDay; when either day lies after every
// date there is no case. Only days present in every series are used.
std::vector<TrainingCase> BuildCases(const std::vector<int>& dates, const std::vector<float>& adjustedOpen,
                                     const std::vector<std::vector<float>>& states, int firstDay, int lastDay);

// The cases of the context's training interval over g_DataCenter's loaded
// stock; stores their number as the context's training case count.
std::vector<TrainingCase> BuildTrainingCases();
// The cases of the context's verification interval; stores no count.
std::vector<TrainingCase> BuildVerificationCases();
