#pragma once

// The main window's cursor buttons, each run with the window it was pressed in.

class ToolHost;

namespace quorvel::cursor_tools {

// "🎯 设置自定义光标": one cursor kind replaced by a file of the user's.
void set_custom_cursor(ToolHost& window);
// "🔄 恢复默认光标": the system's own cursors back.
void restore_default_cursor(ToolHost& window);
// "🖼️ 图片转光标文件": an image to a cursor with a clicked hot spot.
void convert_image_to_cursor(ToolHost& window);
// "🎞️ 动图转动态光标文件": a GIF to an animated cursor.
void convert_gif_to_animated_cursor(ToolHost& window);

}  // namespace quorvel::cursor_tools
