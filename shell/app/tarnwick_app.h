// The application object: start-up and exit of the main program. The data
// and fetch operations it names belong to their libraries; these members
// only forward to them.
#pragma once

#include <string>
#include <string_view>

#include "core/data/program_data.h"
#include "exchange/fetch/helper_library.h"

class CTarnwickApp {
public:
    bool InitInstance();
    int ExitInstance();

    void ReadVersionInfo() { data::ReadVersionInfo(); }
    int GetVersionNumber() const { return data::GetVersionNumber(); }
    const std::string& GetVersionString() const { return data::GetVersionString(); }
    const std::string& GetVersionDigits() const { return data::GetVersionDigits(); }
    const std::string& GetAppName() const { return data::GetAppName(); }

    bool OpenDatabase() { return data::OpenDatabase(); }
    bool LoadSettings() { return data::LoadSettings(); }
    std::string GetSetting(std::string_view item) const { return data::GetSetting(item); }

    bool LoadHelperLibrary() { return fetch::LoadHelperLibrary(); }
    void FreeHelperLibrary() { fetch::FreeHelperLibrary(); }
    std::string FetchPage(const std::string& url) { return fetch::FetchPage(url); }

    // Opens an absolute http or https address in the user's browser.
    static bool OpenURL(const std::string& url);
    void OnAppAbout();
};

extern CTarnwickApp theApp;
