// How the frame hands a web page or a local file to the desktop. One place,
// so the application can put its own opener in and tests can record.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace frame {

struct ExternalOpeners {
    // The user's browser; absolute http/https addresses only. When it
    // cannot, false, and `whyNot` (when given) says why.
    std::function<bool(const std::string& address, std::string* whyNot)> openWebPage;
    // A file of the program directory, by absolute path.
    std::function<bool(const std::filesystem::path& file)> openFile;
};

// The process's openers; the defaults go through platform::OpenWebAddress
// and the desktop's opener, never through a shell.
ExternalOpeners& Openers();

// The help file, by absolute path in the program directory.
std::filesystem::path HelpFilePath();

}  // namespace frame
