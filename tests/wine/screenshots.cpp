// Drives the program through its three looks (the main window after a
// conversion, a decoding failure's message box, the About box) and saves
// each as a BMP in the folder given on the command line, once the screen
// shows it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "edition.h"
#include "pilot.h"
#include "screen_image.h"
#include "steady_grab.h"
#include "user_input.h"

namespace {

namespace ids = pilot::main_window;
using pilot::ScreenImage;

// Enough pixels for a few glyphs, more than a stray line of a border.
constexpr int kTextPixels = 20;

RECT Around(HWND window, int margin) {
    RECT rect = pilot::ScreenRect(window);
    InflateRect(&rect, margin, margin);
    return rect;
}

// An edit's client area on the screen: its sunken border has lines of the text colour.
RECT ClientOnScreen(HWND control) {
    RECT rect{};
    GetClientRect(control, &rect);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

struct NamedControl {
    const char* name;
    int id;
};
constexpr NamedControl kEdits[] = {{"Edit1", ids::Edit1}, {"Edit2", ids::Edit2}, {"Edit3", ids::Edit3}};

// A text a picture must show: where, in which colour, on which background.
struct TextOnScreen {
    std::string name;
    RECT part;
    COLORREF colour;
    COLORREF background;
};

int DistanceSquared(COLORREF a, COLORREF b) {
    const int red = GetRValue(a) - GetRValue(b), green = GetGValue(a) - GetGValue(b),
              blue = GetBValue(a) - GetBValue(b);
    return red * red + green * green + blue * blue;
}

// Smoothed glyphs have few pixels of the text's very colour, but their
// strokes lie nearer to it than to the background.
bool OfText(const TextOnScreen& text, COLORREF pixel) {
    return DistanceSquared(pixel, text.colour) < DistanceSquared(pixel, text.background);
}

// The main window's labels in their designed colours, its edits in the edition's.
std::vector<TextOnScreen> MainWindowTexts(HWND main) {
    std::vector<TextOnScreen> texts;
    for (const auto& look : edition::MainLabels)
        texts.push_back(
            {look.name, pilot::ScreenRect(GetDlgItem(main, look.id)), look.colour, GetSysColor(COLOR_BTNFACE)});
    for (const auto& edit : kEdits)
        texts.push_back(
            {edit.name, ClientOnScreen(GetDlgItem(main, edit.id)), edition::EditTextColor, GetSysColor(COLOR_WINDOW)});
    return texts;
}

// The first text the grab does not show, leaving out what lies under covered.
std::string MissingText(const ScreenImage& image, const std::vector<TextOnScreen>& texts, const RECT& covered = {}) {
    for (const auto& text : texts) {
        const int found = image.CountPixels(
            text.part, [&](COLORREF pixel) { return OfText(text, pixel); }, covered);
        if (found < kTextPixels) return "no text in " + text.name + " (" + std::to_string(found) + " pixels of it)";
    }
    return "";
}

// A shown window of the program in front of the picture that it is not of, such as a hint.
std::string StrayWindow(const pilot::Program& program, const RECT& area, std::initializer_list<HWND> pictured) {
    for (HWND window : program.TopLevelWindows()) {
        RECT rect = pilot::ScreenRect(window), overlap{};
        if (IsWindowVisible(window) && IntersectRect(&overlap, &rect, &area) &&
            std::find(pictured.begin(), pictured.end(), window) == pictured.end())
            return "a window of class " + pilot::ClassOf(window) + " over the picture";
    }
    return "";
}

ScreenImage Take(const char* name, const std::string& folder, const RECT& area, const pilot::PictureLack& lack) {
    try {
        ScreenImage image = pilot::GrabWhenShown(area, lack);
        if (!image.Save(folder + "\\" + name)) throw std::runtime_error("cannot write it");
        return image;
    } catch (const std::runtime_error& failure) {
        throw std::runtime_error(std::string(name) + ": " + failure.what());
    }
}

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

// The main window after a conversion.
ScreenImage TakeMain(const pilot::Program& program, const std::string& folder) {
    HWND main = program.Main();
    pilot::SetWindowTextTo(GetDlgItem(main, ids::Edit1), "a b&c " + edition::ChineseInput + " 1+1%3D2");
    user::Click(GetDlgItem(main, ids::btnRun));
    const RECT area = Around(main, 8);
    const std::vector<TextOnScreen> texts = MainWindowTexts(main);
    return Take("main.bmp", folder, area, [&](const ScreenImage& image) {
        std::string lack = MissingText(image, texts);
        return lack.empty() ? StrayWindow(program, area, {main}) : lack;
    });
}

// A decoding failure: the box shows while the input and the encoded field
// hold their new texts and the decoded field its previous one.
void TakeMessage(const pilot::Program& program, const std::string& folder, const ScreenImage& converted) {
    HWND main = program.Main();
    pilot::SetWindowTextTo(GetDlgItem(main, ids::Edit1), "100%");
    user::Click(GetDlgItem(main, ids::btnRun));
    HWND box = nullptr;
    Require(pilot::WaitUntil([&] { return (box = program.MessageBox()) != nullptr; }), "no message box");
    const RECT box_rect = pilot::ScreenRect(box), box_area = Around(box, 8);
    RECT area{};
    UnionRect(&area, &converted.Area(), &box_area);
    const std::vector<TextOnScreen> main_texts = MainWindowTexts(main);
    const std::vector<TextOnScreen> box_texts{{"the message",
                                               pilot::ScreenRect(GetDlgItem(box, pilot::message_box::Text)),
                                               GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)}};
    HWND ok = GetDlgItem(box, pilot::message_box::OK);
    Take("message.bmp", folder, area, [&](const ScreenImage& image) -> std::string {
        for (const auto& edit : {kEdits[0], kEdits[1]})
            if (image.SamePart(converted, ClientOnScreen(GetDlgItem(main, edit.id)), box_rect))
                return std::string("the previous text in ") + edit.name;
        if (std::string lack = MissingText(image, main_texts, box_rect); !lack.empty()) return lack;
        if (std::string lack = MissingText(image, box_texts); !lack.empty()) return lack;
        if (program.Focus() != ok) return "no focus on OK";
        return StrayWindow(program, area, {main, box});
    });
    user::Key(VK_RETURN);
    Require(pilot::WaitUntil([&] { return program.MessageBox() == nullptr; }), "the message box stayed open");
}

// The About box as it opens, its OK button ready for Enter.
void TakeAbout(const pilot::Program& program, const std::string& folder) {
    HWND main = program.Main(), about = program.About();
    user::Click(GetDlgItem(main, ids::btnAbout));
    Require(pilot::WaitUntil([&] { return IsWindowVisible(about); }), "no About box");
    const RECT area = Around(about, 8);
    std::vector<TextOnScreen> texts;
    for (const auto& look : edition::AboutLabels)
        texts.push_back(
            {look.name, pilot::ScreenRect(GetDlgItem(about, look.id)), look.colour, GetSysColor(COLOR_BTNFACE)});
    const RECT picture = pilot::ScreenRect(GetDlgItem(about, pilot::about_box::Image1));
    const int picture_pixels = (picture.right - picture.left) * (picture.bottom - picture.top);
    HWND ok = GetDlgItem(about, pilot::about_box::btnOK);
    Take("about.bmp", folder, area, [&](const ScreenImage& image) -> std::string {
        if (std::string lack = MissingText(image, texts); !lack.empty()) return lack;
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        if (image.CountPixels(picture, [&](COLORREF pixel) { return pixel == face; }) * 2 > picture_pixels)
            return "no picture in Image1";
        if (program.Focus() != ok) return "no focus on OK";
        return StrayWindow(program, area, {main, about});
    });
    user::Key(VK_RETURN);
    Require(pilot::WaitUntil([&] { return !IsWindowVisible(about); }), "the About box stayed open");
}

void TakeAll(const std::string& folder) {
    pilot::Program program(edition::ProgramPath());
    const ScreenImage converted = TakeMain(program, folder);
    TakeMessage(program, folder, converted);
    TakeAbout(program, folder);
    user::Click(GetDlgItem(program.Main(), ids::BtnExit));
    Require(program.HasEnded(), "the program did not end");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wendlet-screenshots FOLDER\n");
        return 2;
    }
    try {
        TakeAll(argv[1]);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "screenshots: %s\n", failure.what());
        return 1;
    }
}
