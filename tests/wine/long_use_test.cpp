// Long use leaves the program where it was: after a warm-up, a thousand
// showings of the About box and ten thousand conversions (every hundredth a
// failure with its message box) hold no more GDI objects, windows, handles of
// the layer or heap blocks than before; once the forms are freed, the layer
// holds no more handles than before the first window was made. Runs the
// program's own windows in this process, where the handle table can be read.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdlib>
#include <new>
#include <string>

#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

std::size_t live_blocks = 0;

}  // namespace

// Every heap block of this program passes here, so a leak of ours shows.
void* operator new(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1)) {
        ++live_blocks;
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    if (!block) return;
    --live_blocks;
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

// The live GDI objects of this process by kind, as the handle table has them:
// a handle's low word is its slot in the table, which accepts it without the
// generation in the high word.
// Indexed by the kind (OBJ_PEN to OBJ_COLORSPACE); held by value, so that
// a snapshot takes no heap block that it would count.
using GdiKinds = std::array<int, OBJ_COLORSPACE + 1>;

GdiKinds GdiObjectsInTable() {
    GdiKinds kinds{};
    for (UINT_PTR slot = 1; slot <= 0xFFFF; ++slot) {
        DWORD kind = GetObjectType(reinterpret_cast<HGDIOBJ>(slot));
        if (kind > 0 && kind < kinds.size()) ++kinds[kind];
    }
    return kinds;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int WindowsOfThisThread() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

struct Snapshot {
    GdiKinds gdi;
    int fonts, brushes, bitmaps, icons, windows;
    std::size_t blocks;

    static Snapshot Take() {
        return {GdiObjectsInTable(), TFontHandle::Live(), TBrushHandle::Live(), TBitmapHandle::Live(),
                TIconHandle::Live(), WindowsOfThisThread(), live_blocks};
    }
};

void ExpectSame(const Snapshot& before, const Snapshot& after) {
    EXPECT_EQ(after.gdi, before.gdi) << "GDI objects in the handle table, by kind";
    EXPECT_EQ(after.fonts, before.fonts) << "fonts of the layer";
    EXPECT_EQ(after.brushes, before.brushes) << "brushes of the layer";
    EXPECT_EQ(after.bitmaps, before.bitmaps) << "bitmaps of the layer";
    EXPECT_EQ(after.icons, before.icons) << "icons of the layer";
    EXPECT_EQ(after.windows, before.windows) << "windows";
    EXPECT_EQ(after.blocks, before.blocks) << "heap blocks";
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) Application->ProcessMessage(message);
}

// Closes the modal form that shows once it has been painted: a timer comes
// after the paint in a message loop.
void CALLBACK CloseActiveModalForm(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND active = GetActiveWindow();
    if (active != frmMain->Handle()) PostMessageA(active, WM_CLOSE, 0, 0);
}

void CloseModalFormSoon() { SetTimer(nullptr, 0, 0, CloseActiveModalForm); }

void OpenAndCloseAbout() {
    CloseModalFormSoon();
    frmMain->btnAboutClick(frmMain->btnAbout);
}

void Convert(const std::string& input) {
    frmMain->Edit1->SetText(input);
    // A failure's message box closes as soon as it is painted.
    CloseModalFormSoon();
    SendMessageA(frmMain->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(frmMain->btnRun->Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(frmMain->btnRun->Handle()));
    Pump();
}

class LongUse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        before_any_window_ = Snapshot::Take();
        Application->Initialize();
        Application->Title = "Wendlet v1.0";
        Application->CreateForm(frmMain);
        Application->CreateForm(frmAbout);
        frmMain->Show(SW_SHOWNORMAL);
        Pump();
    }

    // Whatever the forms took, from their first window on, they give back:
    // the layer's counts and the windows are where they were before any
    // window was made. The system's own objects of a first window stay, so
    // the handle table and the heap are not compared here.
    static void TearDownTestSuite() {
        delete frmAbout;
        delete frmMain;
        frmAbout = nullptr;
        frmMain = nullptr;
        Pump();
        Snapshot after = Snapshot::Take();
        EXPECT_EQ(after.fonts, before_any_window_.fonts) << "fonts of the layer, against before any window";
        EXPECT_EQ(after.brushes, before_any_window_.brushes) << "brushes of the layer, against before any window";
        EXPECT_EQ(after.bitmaps, before_any_window_.bitmaps) << "bitmaps of the layer, against before any window";
        EXPECT_EQ(after.icons, before_any_window_.icons) << "icons of the layer, against before any window";
        EXPECT_EQ(after.windows, before_any_window_.windows) << "windows, against before any window";
    }

    static inline Snapshot before_any_window_{};
};

TEST_F(LongUse, ReadsTheHandleTable) {
    Snapshot before = Snapshot::Take();
    TBrushHandle brush(CreateSolidBrush(RGB(1, 2, 3)));
    Snapshot during = Snapshot::Take();
    EXPECT_EQ(during.gdi[OBJ_BRUSH], before.gdi[OBJ_BRUSH] + 1);
    EXPECT_EQ(during.brushes, before.brushes + 1);
}

TEST_F(LongUse, LeavesNothingBehind) {
    const std::string failing = "%zz", passing = "a b&c 1+1%3D2";
    // The first showing of each window makes what it keeps: hints, fonts,
    // glyphs; the longest input, the room its text keeps.
    OpenAndCloseAbout();
    Convert(failing + "10000");
    Convert(passing + "10000");
    Convert(passing);
    Snapshot before = Snapshot::Take();

    for (int showing = 0; showing < 1000; ++showing) OpenAndCloseAbout();
    for (int conversion = 0; conversion < 10000; ++conversion)
        Convert(conversion % 100 == 0 ? failing + std::to_string(conversion) : passing + std::to_string(conversion));
    Convert(failing);
    Convert(passing);

    ExpectSame(before, Snapshot::Take());
    EXPECT_EQ(frmMain->Edit2->Text(), "a+b%26c+1%2B1%253D2");
}

}  // namespace
