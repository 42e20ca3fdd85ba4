/*
 * Fills the application object's version fields from a version source. Each call first sets the
 * name and clears the old values, so a failed read leaves no stale ones.
 */
#include "core/data/tarnwick_app.h"

#include "platform/c_numbers.h"

CTarnwickApp::CTarnwickApp() = default;
CTarnwickApp::~CTarnwickApp() = default;

void CTarnwickApp::ReadVersionInfo(const platform::VersionSource& source) {
    appName_ = "Velmora";
    versionText_.clear();
    versionDigits_.clear();
    versionNumber_ = 0;
    auto v = source.ProductVersion();
    if (!v) return;  // an unreadable version leaves both texts empty and the number 0
    const auto& q = *v;
    versionText_ = platform::CFormat("%d.%d.%d.%d", q[0], q[1], q[2], q[3]);
    versionDigits_ = platform::CFormat("%d%d%d%d", q[0], q[1], q[2], q[3]);
    versionNumber_ = q[0] * 1000 + q[1] * 100 + q[2] * 10 + q[3];
}
