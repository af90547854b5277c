// ShowMessage, the modal message box of the layer.
#pragma once

#include <string>

// A modal box centred on the screen: the application title, the text and an OK button.
void ShowMessage(const std::string& text);
