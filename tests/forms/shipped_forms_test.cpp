// Every form description the editions ship must parse; the binder then has
// only names to check.
#include "FormParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceDir = WENDLET_SOURCE_DIR;

// editions/*/*.form, sorted so that failures come in a stable order.
std::vector<fs::path> shipped_forms() {
    std::vector<fs::path> forms;
    const fs::path editions = kSourceDir / "editions";
    // Iterating over a directory that doesn't exist would throw. The empty list makes the test
    // skip instead.
    if (!fs::is_directory(editions)) return forms;
    for (const auto& edition : fs::directory_iterator(editions)) {
        if (!edition.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(edition.path())) {
            // Only files directly inside an edition's directory are found, and the extension must
            // match in case.
            if (file.is_regular_file() && file.path().extension() == ".form") forms.push_back(file.path());
        }
    }
    std::ranges::sort(forms);
    return forms;
}

std::string contents_of(const fs::path& path) {
    // Binary mode hands the parser the line ends just as they are stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedForms, EveryEditionsFormDescriptionParses) {
    const auto forms = shipped_forms();
    if (forms.empty()) GTEST_SKIP() << "no editions/*/*.form in " << kSourceDir;
    for (const auto& path : forms) {
        // Relative and with forward slashes, so a message reads the same on any platform.
        const std::string name = path.lexically_relative(kSourceDir).generic_string();
        try {
            // Reading happens inside the try as well, so an unreadable file is reported like a
            // faulty one and the loop goes on to the next form.
            wendlet::parse_form(contents_of(path), name);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    std::cout << "checked " << forms.size() << " form descriptions under " << (kSourceDir / "editions") << "\n";
}

}  // namespace
