// picture-gen: turns the text sources in editions/pictures/ into the .ico and
// .bmp files that the Windows resources of both editions embed.
//
// Usage:
//   picture-gen icon   SOURCE.txt OUT.ico   32 x 32 source with a bright red border
//   picture-gen bitmap SOURCE.txt OUT.bmp   32 x 16 source: two 16 x 16 glyph images
//
// A source holds one letter a pixel and one line a pixel row, top row first;
// the letters are listed in palette.h and atop every source. Lines starting
// with "#" are comments, blank lines are skipped. A source of the wrong size,
// with an unknown letter or, for an icon, a border that is not all bright red
// is rejected with "file:line: what is wrong" on stderr, and no file is written.
// Exit status: 0 done, 1 bad source or unwritable output, 2 bad command line.
//
// Every output holds the 16-colour standard palette, 4 bits a pixel, and
// nothing that varies between runs, so the same source always gives the same
// bytes.
//
// It is plain standard C++ so that it builds on any host. The native tree
// builds it as build/bin/picture-gen; the Windows cross tree cannot build
// host programs, so it runs that one, which the native tree must have built
// first. Both trees get the five files through PictureGen.cmake:
//   include(tools/picture-gen/PictureGen.cmake)
//   wendlet_generate_pictures(OUT_DIR <dir> GENERATOR <picture-gen target or path>)
// which writes wendlet.ico (program icon), about.ico (About picture),
// run.bmp, about.bmp and exit.bmp (glyphs of btnRun, btnAbout and BtnExit).
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "picture_files.h"
#include "source_reader.h"

namespace {

using namespace wendlet::pictures;

constexpr int kBadSource = 1;
constexpr int kBadUsage = 2;

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw SourceError(path + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind != "icon" && kind != "bitmap") {
        std::cerr << "usage: picture-gen icon SOURCE.txt OUT.ico\n"
                     "       picture-gen bitmap SOURCE.txt OUT.bmp\n";
        return kBadUsage;
    }
    try {
        const bool icon = kind == "icon";
        const Picture picture = load_picture(argv[2], icon ? kIconShape : kGlyphShape);
        write_file(argv[3], icon ? icon_file(picture) : bitmap_file(picture));
    } catch (const SourceError& error) {
        std::cerr << "picture-gen: " << error.what() << '\n';
        return kBadSource;
    }
    return 0;
}
