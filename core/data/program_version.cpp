#include "core/data/program_data.h"
#include "platform/c_numbers.h"

namespace data {
namespace {

// Written once at start-up, before any worker starts; read-only afterwards.
struct ProgramVersion {
    std::string appName = "Velmora";
    std::string text;
    std::string digits;
    int number = 0;
};

ProgramVersion& Version() {
    static ProgramVersion version;
    return version;
}

}  // namespace

void ReadVersionInfo(const platform::VersionSource& source) {
    ProgramVersion& version = Version();
    version.text.clear();
    version.digits.clear();
    version.number = 0;
    auto v = source.ProductVersion();
    if (!v) return;  // an unreadable version leaves both texts empty and the number 0
    const auto& q = *v;
    version.text = platform::CFormat("%d.%d.%d.%d", q[0], q[1], q[2], q[3]);
    version.digits = platform::CFormat("%d%d%d%d", q[0], q[1], q[2], q[3]);
    version.number = q[0] * 1000 + q[1] * 100 + q[2] * 10 + q[3];
}

int GetVersionNumber() { return Version().number; }
const std::string& GetVersionString() { return Version().text; }
const std::string& GetVersionDigits() { return Version().digits; }
const std::string& GetAppName() { return Version().appName; }

}  // namespace data
