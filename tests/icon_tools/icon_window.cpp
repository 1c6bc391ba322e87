#include "tests/icon_tools/icon_window.h"

#include "formats/ico_writer.h"

#include <fstream>

namespace quorvel::testing {

Lines lines_of(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::filesystem::path write_ico(const std::filesystem::path& path, std::initializer_list<int> sides) {
    std::vector<RgbaImage> images;
    for (int side : sides) images.emplace_back(side, side, Rgba{200, 100, 50, 255});
    const auto file = encode_ico(images);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes.data()),
                                                static_cast<std::streamsize>(file.bytes.size()));
    return path;
}

void BoxWatchingDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    status_during_boxes << status_label->text();
    ScriptedDialogs::information(parent, title, text);
}

void BoxWatchingDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    status_during_boxes << status_label->text();
    ScriptedDialogs::warning(parent, title, text);
}

void BoxWatchingDialogs::critical(QWidget* parent, const QString& title, const QString& text) {
    status_during_boxes << status_label->text();
    ScriptedDialogs::critical(parent, title, text);
}

IconWindow::IconWindow() {
    for (const char* folder : {"app", "temp", "home"}) std::filesystem::create_directory(root / folder);
    os.executable = root / "app" / "quorvel";
    os.temp = root / "temp";
    os.home = root / "home";
    DiagnosticCapture quiet;
    window = std::make_unique<QuorvelGUI>();
    dialogs.status_label = window->status_label;
    work_dir = root / "app" / "Quorvel";
}

Lines IconWindow::run(void (QuorvelGUI::*handler)()) {
    DiagnosticCapture capture;
    (window.get()->*handler)();
    return lines_of(capture.text());
}

}  // namespace quorvel::testing
