// Holds every per-edition value of both windows' descriptions against the
// editions' tables, so that a slip in one edition's files is caught here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "FormParser.h"

namespace {

using wendlet::FormObject;
using wendlet::FormValue;

// Reads from the source tree, whose path is set when the test is built, so the test does not
// depend on the directory it is run from. Binary mode hands the parser the file's bytes with their
// line ends unchanged.
FormObject Load(const std::string& edition, const std::string& file) {
    std::ifstream in(std::string(WENDLET_SOURCE_DIR) + "/editions/" + edition + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return wendlet::parse_form(text.str(), file);
}

// A value as written: integers in decimal, sets as "[a, b]".
std::string Written(const FormValue& value) {
    switch (value.kind) {
    case FormValue::Kind::Integer: return std::to_string(value.integer);
    case FormValue::Kind::String:
    case FormValue::Kind::Identifier: return value.text;
    case FormValue::Kind::Set: {
        std::string set = "[";
        // The text starts as "[", so a size above 1 means that a member is already in it and a
        // comma is due: "[", "[a", "[a, b". An empty set gives "[]", which the tables expect for a
        // plain font style.
        for (const auto& member : value.set) set += (set.size() > 1 ? ", " : "") + member;
        return set + "]";
    }
    }
    // Reached only by a kind that the switch does not list, as each case above returns.
    return {};
}

// The value of object.property; "" names the window itself. Absent is "(none)".
std::string ValueOf(const FormObject& root, const std::string& object, const std::string& property) {
    const FormObject* target = object.empty() ? &root : nullptr;
    // Looks at the window's direct children only; an object nested deeper counts as missing.
    for (const auto& child : root.children)
        if (child.name == object) target = &child;
    // A missing object reads differently from a missing property, so a row that expects "(none)"
    // still fails when the object itself is gone. Both come back as text rather than as an
    // exception, which lets the remaining rows be checked.
    if (!target) return "(no object " + object + ")";
    const auto* found = target->find(property);
    return found ? Written(found->value) : "(none)";
}

// The tables fill the fields by position: the value in editions/tc comes before the one in
// editions/sc.
struct Row {
    std::string object, property, traditional, simplified;
};

// Parses each edition's file once for all rows. EXPECT_EQ carries on after a mismatch, so one run
// lists every wrong value with its edition, file, object and property.
void Check(const std::string& file, const std::vector<Row>& rows) {
    const FormObject traditional = Load("tc", file), simplified = Load("sc", file);
    for (const auto& row : rows) {
        EXPECT_EQ(ValueOf(traditional, row.object, row.property), row.traditional)
            << "tc/" << file << " " << row.object << "." << row.property;
        EXPECT_EQ(ValueOf(simplified, row.object, row.property), row.simplified)
            << "sc/" << file << " " << row.object << "." << row.property;
    }
}

// Font rows for one object: name, character set, height, colour, style.
std::vector<Row> Font(const std::string& object, std::vector<std::string> tc, std::vector<std::string> sc) {
    // The order here fixes the order of the value lists. Both lists must hold five entries, since
    // they are read by index without a check.
    const char* properties[] = {"Font.Name", "Font.Charset", "Font.Height", "Font.Color", "Font.Style"};
    std::vector<Row> rows;
    for (std::size_t i = 0; i < 5; ++i) rows.push_back({object, properties[i], tc[i], sc[i]});
    return rows;
}

// Lets a table be put together from plain rows and the groups made by Font and Link. The left side
// is taken by value, so the lists passed in stay as they were.
std::vector<Row> operator+(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Entries follow the order of Font's properties. The label and button lists of one edition stay
// separate even where they are equal now, as for kGbLabel and kGbButton; the Big5 pair differs in
// height, -16 against -15. The colour of kLink is empty until Link fills it in.
const std::vector<std::string> kBig5Label = {"新細明體", "CHINESEBIG5_CHARSET", "-16", "clGreen", "[]"},
                               kGbLabel = {"宋体", "DEFAULT_CHARSET", "-12", "clGreen", "[fsBold]"},
                               kBig5Button = {"新細明體", "CHINESEBIG5_CHARSET", "-15", "clGreen", "[]"},
                               kGbButton = {"宋体", "DEFAULT_CHARSET", "-12", "clGreen", "[fsBold]"},
                               kLink = {"MS Sans Serif", "DEFAULT_CHARSET", "-11", "", "[fsBold]"};

// A link looks the same in both editions, so one colour goes into both lists, at index 3, the
// place of Font.Color. The lists are copies and kLink keeps its empty entry. Each call gives seven
// rows: five for the font, then the cursor and ShowHint.
std::vector<Row> Link(const std::string& object, const std::string& colour) {
    auto tc = kLink, sc = kLink;
    tc[3] = sc[3] = colour;
    return Font(object, tc, sc) + std::vector<Row>{{object, "Cursor", "crHandPoint", "crHandPoint"},
                                                  {object, "ShowHint", "true", "true"}};
}

// Values that are the same in both editions are listed as well, so a change to just one of them is
// caught. The "(none)" rows fail as soon as an edit gets a font colour of its own, even one equal
// to the window's.
TEST(EditionValues, MainWindow) {
    Check("main.form",
          std::vector<Row>{
              {"", "Caption", "Wendlet v1.0", "Wendlet v1.0"},
              {"", "Font.Name", "MS Sans Serif", "MS Sans Serif"},
              {"", "Font.Height", "-11", "-11"},
              {"", "Font.Charset", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
              {"", "Font.Color", "clWindowText", "clMaroon"},
              {"Label1", "Caption", "輸入數據:", "输入区:"},
              {"Label2", "Caption", "編碼後數據:", "编码后数据:"},
              {"Label3", "Caption", "解碼後數據:", "解码后数据:"},
              {"Label1", "Top", "18", "20"},
              {"Label1", "Width", "68", "67"},
              {"Label1", "Height", "16", "13"},
              {"Label2", "Top", "50", "52"},
              {"Label2", "Width", "84", "84"},
              {"Label2", "Height", "16", "13"},
              {"Label3", "Top", "82", "81"},
              {"Label3", "Width", "84", "85"},
              {"Label3", "Height", "16", "13"},
              {"btnRun", "Caption", "運行", "转换"},
              {"btnAbout", "Caption", "關於", "关于"},
              {"BtnExit", "Caption", "離開", "退出"},
              // The edits take the window's font, and with it its colour.
              {"Edit1", "Font.Color", "(none)", "(none)"},
              {"Edit2", "Font.Color", "(none)", "(none)"},
              {"Edit3", "Font.Color", "(none)", "(none)"},
          } + Font("Label1", kBig5Label, kGbLabel) +
              Font("Label2", kBig5Label, kGbLabel) + Font("Label3", kBig5Label, kGbLabel) +
              Font("btnRun", kBig5Button, kGbButton) + Font("btnAbout", kBig5Button, kGbButton) +
              Font("BtnExit", kBig5Button, kGbButton));
}

// The Hint rows for Label3, Label4 and Label6 belong with the ShowHint rows that Link adds, since
// a hint is displayed only when ShowHint is on. For btnOK the Simplified side expects all five
// font properties to be absent; setting a single one fails its row.
TEST(EditionValues, AboutBox) {
    Check("about.form",
          std::vector<Row>{
              {"", "Caption", "關於", "关于"},
              {"Label2", "Left", "46", "52"},
              {"Label2", "Width", "137", "120"},
              {"Label2", "Height", "12", "13"},
              {"Label3", "Hint", "與我聯繫!", "和我联系!"},
              {"Label4", "Top", "44", "45"},
              {"Label4", "Hint", "歡迎與我聊天!^-^", "Welcome to chat with me!^-^"},
              {"Label6", "Hint", "歡迎訪問Velmora!^o^", "Welcome to visit my web!^o^"},
              {"Label5", "Left", "16", "10"},
              {"Label5", "Width", "168", "180"},
              {"Label5", "Height", "12", "13"},
              {"btnOK", "Caption", "確定", "确定"},
          } + Font("", {"MS Sans Serif", "DEFAULT_CHARSET", "-11", "clGreen", "[]"},
                   {"宋体", "DEFAULT_CHARSET", "-12", "clPurple", "[]"}) +
              Font("Label1", {"MS Sans Serif", "DEFAULT_CHARSET", "-11", "clGreen", "[fsBold]"},
                   {"宋体", "DEFAULT_CHARSET", "-12", "clGreen", "[fsBold]"}) +
              Font("Label2", {"新細明體", "CHINESEBIG5_CHARSET", "-12", "clMaroon", "[fsBold]"},
                   {"宋体", "DEFAULT_CHARSET", "-12", "clMaroon", "[fsBold]"}) +
              Font("Label5", {"新細明體", "CHINESEBIG5_CHARSET", "-12", "clPurple", "[fsBold]"},
                   {"MS Sans Serif", "DEFAULT_CHARSET", "-11", "clPurple", "[fsBold]"}) +
              // The Simplified OK button takes the window's font.
              Font("btnOK", {"新細明體", "CHINESEBIG5_CHARSET", "-12", "clGreen", "[]"},
                   {"(none)", "(none)", "(none)", "(none)", "(none)"}) +
              Link("Label3", "clNavy") + Link("Label4", "clTeal") + Link("Label6", "clHotLight"));
}

// Checks the kind of characters and not the wording, so these captions can be reworded without
// touching the test. A caption missing from the Traditional file fails as well, because the
// markers ValueOf returns are plain ASCII.
TEST(EditionValues, AuthorAndCopyrightLinesAreChineseInTheTraditionalEditionOnly) {
    auto is_ascii = [](const std::string& text) {
        // The bytes are read as unsigned char because a signed char never reaches 0x80, and every
        // text would then pass for ASCII. An empty text counts as ASCII.
        for (unsigned char c : text)
            if (c >= 0x80) return false;
        return true;
    };
    for (const char* label : {"Label2", "Label5"}) {
        EXPECT_FALSE(is_ascii(ValueOf(Load("tc", "about.form"), label, "Caption"))) << label;
        EXPECT_TRUE(is_ascii(ValueOf(Load("sc", "about.form"), label, "Caption"))) << label;
    }
}

}  // namespace
