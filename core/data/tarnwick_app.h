// The application object. Its operations are defined by the libraries that
// own them: version, database and settings here (core/data), the helper
// library and page fetch in exchange/fetch, start-up and exit in shell/app.
// Nothing in this header needs the GUI, so the data operations are tested
// headless.
#pragma once

#include <string>
#include <string_view>

#include "platform/version_info.h"

class CTarnwickApp {
public:
    CTarnwickApp();
    ~CTarnwickApp();

    // Start-up and exit (shell/app).
    bool InitInstance();
    int ExitInstance();

    // Version (core/data). The source is the build's stamp unless a test
    // gives another.
    void ReadVersionInfo(const platform::VersionSource& source = platform::BuiltInVersionSource());
    int GetVersionNumber() const { return versionNumber_; }
    const std::string& GetVersionString() const { return versionText_; }
    const std::string& GetVersionDigits() const { return versionDigits_; }
    const std::string& GetAppName() const { return appName_; }

    // Database and settings (core/data). The database lives in the current
    // working directory.
    bool OpenDatabase();
    bool LoadSettings();
    std::string GetSetting(std::string_view item) const;

    // Helper library and page fetch (exchange/fetch).
    bool LoadHelperLibrary();
    void FreeHelperLibrary();
    std::string FetchPage(const std::string& url);

private:
    std::string appName_;
    std::string versionText_;
    std::string versionDigits_;
    int versionNumber_ = 0;

    // The helper library's handle and its page-fetch function.
    using GetHtml3Function = int (*)(const char* url, char* buffer, int size);
    void* helperModule_ = nullptr;
    GetHtml3Function getHtml3_ = nullptr;
};

extern CTarnwickApp theApp;
