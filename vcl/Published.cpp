// Texts of the description, spelt out or named, as the system shows them.
#include "Published.h"

#include "AnsiText.h"

std::string TPropertyReader::Text() const {
    if (property_.value.kind != wendlet::FormValue::Kind::Identifier) return Utf8ToAnsi(Utf8());
    const std::string& name = Identifier();
    const std::string_view* text = publisher_.FindText(name);
    if (!text) Fail("unknown text '" + name + "'");
    return Utf8ToAnsi(*text);
}
