/*
 * Supplies the process-wide default openers and the help file's path beside the executable. The
 * openers are built once, on first use. Web addresses go to platform::OpenWebAddress; a file is
 * checked before the desktop opener is launched with it.
 */
#include "shell/frame/external_openers.h"

#include <QCoreApplication>
#include <system_error>

#include "platform/process_launch.h"

namespace frame {

namespace {

bool OpenFileDefault(const std::filesystem::path& file) {
    std::error_code error;
    // Relative paths, missing files, directories and file-system errors all give false without
    // launching anything. The error_code overload keeps is_regular_file from throwing.
    if (!file.is_absolute() || !std::filesystem::is_regular_file(file, error)) return false;
    // The path is passed as the only argument, and success means the launch returned a value.
    return platform::LaunchChild(platform::kWebOpener, {file.string()}).has_value();
}

}  // namespace

ExternalOpeners& Openers() {
    // A function-local static, returned by reference, so callers can replace either member for the
    // whole process.
    static ExternalOpeners openers{[](const std::string& address, std::string* whyNot) {
                                       return platform::OpenWebAddress(address, platform::kWebOpener, {}, whyNot);
                                   },
                                   OpenFileDefault};
    return openers;
}

std::filesystem::path HelpFilePath() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "help.chm";
}

}  // namespace frame
