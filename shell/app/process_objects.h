// The process-wide objects of the application layer.
//
// Every process-wide object lives beside the library that owns it; each is
// built before main() runs and destroyed after it returns. Their order, as
// a reader of the whole program sees it:
//   1. the engine's chromosome shape and its two function-set containers,
//      then 3. its terminal values, gene length, tournament index generator,
//      the two random engines (seed 42) and the probability generator
//      (core/gep: chromosome.cpp, function_set.cpp, random_engines.cpp);
//   2. the feedback dialog's record, g_FeedbackRecord (here);
//   4. g_DataCenter, 5. g_Settings (core/data/globals.cpp,
//      in that order within the file, after g_Database and g_SeriesLock);
//   6. g_NewsList and g_HostList (exchange/sync/exchange_state.cpp);
//   7. theApp and 8. g_ProductName (here);
//   9. g_ScreenSet (shell/panes/screen_set.cpp).
// Objects in one file are built in the order they stand there. Between
// files C++ fixes no order, so none of them reads another while it is
// built or destroyed: each constructor only sets its own fields, and every
// object that refers to another (the engine's generators to its engines)
// stands in the same file after it. The workers that use them are joined
// before main() returns.
#pragma once

#include <mutex>
#include <string>

#include "platform/report_channel.h"

// The product's short name; also names the running instance's mark.
extern const std::string g_ProductName;

// What the feedback mail worker sends: written by the feedback dialog, read
// by the worker, shared by every opening of the dialog. Hold the mutex while
// reading or writing the texts.
struct FeedbackRecord {
    std::mutex mutex;
    platform::ReportWindow window;  // the dialog to notify
    std::string text;
    std::string email;
    std::string number;  // QQ or mobile number
};

extern FeedbackRecord g_FeedbackRecord;
