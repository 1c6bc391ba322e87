#include "cursor_tools/output_folder.h"

#include "app/application_paths.h"
#include "app/tool_host.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace quorvel::cursor_tools {

// A file in the folder's place counts as missing: making the folder then
// fails and the caller falls back, instead of proposing a path inside a file.
fs::path prepare_output_folder(ToolHost& window) {
    if (!platform::make_folder(path_of(window.work_dir))) window.work_dir = qstring_of(platform::os().home_dir());
    const fs::path work_dir = path_of(window.work_dir);
    const fs::path output = work_dir / "Output";
    return platform::make_folder(output) ? output : work_dir;
}

}  // namespace quorvel::cursor_tools
