// Texts stored as UTF-8 reach the system in its ANSI code page.
#pragma once

#include <string>
#include <string_view>

std::string Utf8ToAnsi(std::string_view utf8);
