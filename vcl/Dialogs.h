#pragma once

#include <string>

// A modal box centred on the screen: the application title, the text and an OK button.
void ShowMessage(const std::string& text);
