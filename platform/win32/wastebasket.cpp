// The Recycle Bin through the shell's own delete with undo, as Explorer
// deletes: the item can be restored from the bin afterwards. A drive without
// a bin (a network share, a removable disk) would have its item deleted for
// good by that call, so such a drive is told apart first and left alone.

#include "platform/files.h"
#include "platform/win32/text.h"

#include <shellapi.h>

#include <string>

namespace quorvel::platform {

namespace fs = std::filesystem;

namespace {

bool has_recycle_bin(const fs::path& path) {
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    const std::wstring root = path.root_path().wstring();
    return !root.empty() && SUCCEEDED(SHQueryRecycleBinW(root.c_str(), &info));
}

}  // namespace

bool is_disk_full(const Error& error) {
    return error.code == ERROR_DISK_FULL || error.code == ERROR_HANDLE_DISK_FULL;
}

Result<bool> move_to_wastebasket(const fs::path& path) {
    std::error_code error;
    const fs::path source = fs::absolute(path, error).lexically_normal();
    if (error) return error_from(error);
    if (GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES) return win32::error_for(GetLastError());
    if (!has_recycle_bin(source)) return false;
    // pFrom holds a list of paths, each ended by a NUL, the list by another.
    std::wstring from = source.wstring();
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const int result = SHFileOperationW(&operation);
    if (result != 0) return Error{result, "the shell could not move it to the Recycle Bin", false};
    if (operation.fAnyOperationsAborted) return Error{ERROR_CANCELLED, "moving it to the Recycle Bin was stopped", FailureKind::cancelled};
    return true;
}

}  // namespace quorvel::platform
