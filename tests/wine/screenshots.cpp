// Drives the program through its three looks (the main window after a
// conversion, a decoding failure's message box, the About box) and saves
// each as a BMP in the folder given on the command line.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "edition.h"
#include "pilot.h"
#include "user_input.h"

namespace {

namespace ids = pilot::main_window;

// Copies that part of the screen into a 24-bit BMP file.
bool SaveScreen(const RECT& area, const std::string& path) {
    int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    DWORD row = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    file.bfSize = file.bfOffBits + row * static_cast<DWORD>(height);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(row * static_cast<DWORD>(height)));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out.good();
}

RECT Around(HWND window, int margin) {
    RECT rect = pilot::ScreenRect(window);
    InflateRect(&rect, margin, margin);
    return rect;
}

// Lets the program finish drawing what it was just asked to show.
void Settle(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageA(window, WM_NULL, 0, 0);
}

int Fail(const char* what) {
    std::fprintf(stderr, "screenshots: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: wendlet-screenshots FOLDER");
    const std::string folder = argv[1];
    pilot::Program program(edition::ProgramPath());
    HWND main = program.Main();
    auto control = [&](int id) { return program.Control(main, id); };

    pilot::SetWindowTextTo(control(ids::Edit1), "a b&c " + edition::ChineseInput + " 1+1%3D2");
    user::Click(control(ids::btnRun));
    if (!pilot::WaitUntil([&] { return !pilot::WindowText(control(ids::Edit3)).empty(); }))
        return Fail("the conversion did not finish");
    Settle(main);
    if (!SaveScreen(Around(main, 8), folder + "\\main.bmp")) return Fail("cannot write main.bmp");

    pilot::SetWindowTextTo(control(ids::Edit1), "100%");
    user::Click(control(ids::btnRun));
    HWND box = nullptr;
    if (!pilot::WaitUntil([&] { return (box = program.MessageBox()) != nullptr; })) return Fail("no message box");
    Settle(box);
    RECT both;
    RECT main_rect = Around(main, 8), box_rect = Around(box, 8);
    UnionRect(&both, &main_rect, &box_rect);
    if (!SaveScreen(both, folder + "\\message.bmp")) return Fail("cannot write message.bmp");
    user::Key(VK_RETURN);
    if (!pilot::WaitUntil([&] { return program.MessageBox() == nullptr; })) return Fail("the box stayed open");

    user::Click(control(ids::btnAbout));
    if (!pilot::WaitUntil([&] { return IsWindowVisible(program.About()); })) return Fail("no About box");
    Settle(program.About());
    if (!SaveScreen(Around(program.About(), 8), folder + "\\about.bmp")) return Fail("cannot write about.bmp");
    if (!pilot::WaitUntil([&] { return program.Focus() == program.Control(program.About(), pilot::about_box::btnOK); }))
        return Fail("OK of the About box has no focus");
    user::Key(VK_RETURN);
    if (!pilot::WaitUntil([&] { return !IsWindowVisible(program.About()); })) return Fail("the About box stayed open");
    user::Click(control(ids::BtnExit));
    return program.HasEnded() ? 0 : Fail("the program did not end");
}
