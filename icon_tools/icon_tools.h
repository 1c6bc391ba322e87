#pragma once

// The main window's icon buttons, each run with the window it was pressed in.

class ToolHost;

namespace quorvel::icon_tools {

// "📄 图片转 ICO 文件": an image to an icon file.
void convert_image_to_ico(ToolHost& window);
// "📏 修改 ICO 尺寸": an icon file resized into a new one.
void resize_ico_file(ToolHost& window);
// "🖥️ 更改文件图标": a shortcut's or a folder's icon changed.
void change_file_icon(ToolHost& window);

}  // namespace quorvel::icon_tools
