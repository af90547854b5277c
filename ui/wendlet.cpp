// The main block: bring up the application, create both windows, run.
#include <windows.h>

#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application->Initialize();
    Application->Title = "Wendlet v1.0";
    Application->CreateForm(frmMain);
    Application->CreateForm(frmAbout);
    Application->Run();
    return 0;
}
