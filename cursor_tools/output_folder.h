#pragma once

#include <filesystem>

class ToolHost;

namespace quorvel::cursor_tools {

// The folder the converters propose to save into. The window's work directory
// is made again when it has vanished; when that fails, the user's home folder
// takes its place for the rest of the run. The folder is the work directory's
// "Output" subfolder, made when missing, or the work directory itself when it
// cannot be made. Nothing is reported: failures only change the folder.
std::filesystem::path prepare_output_folder(ToolHost& window);

}  // namespace quorvel::cursor_tools
