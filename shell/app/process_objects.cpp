// In the order of process_objects.h: the feedback record, the application
// object, then the product name.
#include "shell/app/process_objects.h"

#include "shell/app/tarnwick_app.h"

FeedbackRecord g_FeedbackRecord;
CTarnwickApp theApp;
const std::string g_ProductName = "Veltram";
