#include "Dialogs.h"

#include <windows.h>

#include "Forms.h"

void ShowMessage(const std::string& text) {
    // No owner centres the box on the screen; task-modal keeps the forms from taking input meanwhile.
    MessageBoxA(nullptr, text.c_str(), Application->Title.c_str(), MB_OK | MB_TASKMODAL);
}
