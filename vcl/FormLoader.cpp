// Builds a form from its description: the form's own settings, then one
// member per child object, scaled to the screen, then the windows.
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "Forms.h"
#include "forms/FormParser.h"

namespace {

constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignTextHeight = 13;

constexpr std::string_view kPlatformClasses[] = {"TLabel", "TEdit", "TBitBtn", "TImage"};

std::string DescriptionText(const std::string& file) {
    std::string name = file;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) throw std::runtime_error("missing form description " + file);
    return {static_cast<const char*>(bytes), SizeofResource(module, resource)};
}

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    int pixels = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

void TForm::Load(std::string_view class_name, const std::string& file) {
    const wendlet::FormObject root = wendlet::parse_form(DescriptionText(file), file);
    if (root.class_name != class_name)
        throw wendlet::FormError(file, root.line, "the description is of " + root.class_name + ", not of " +
                                                      std::string(class_name));
    TPublisher publisher;
    Publish(publisher);

    for (const auto& property : root.properties)
        if (!LoadProperty(TPropertyReader(property, file, publisher)))
            throw wendlet::FormError(file, property.line,
                                     "unknown property '" + property.name + "' of " + root.class_name);

    int pixels_per_inch = ScreenPixelsPerInch();
    if (pixels_per_inch != kDesignPixelsPerInch)
        Font.SetHeight(MulDiv(Font.Height(), pixels_per_inch, kDesignPixelsPerInch));

    for (const auto& child : root.children) {
        const TPublisher::Member* member = publisher.FindMember(child.name);
        if (!member) {
            bool known = std::find(std::begin(kPlatformClasses), std::end(kPlatformClasses), child.class_name) !=
                         std::end(kPlatformClasses);
            throw wendlet::FormError(file, child.line,
                                     known ? "unknown member '" + child.name + "' of " + root.class_name
                                           : "unknown class '" + child.class_name + "'");
        }
        if (member->class_name != child.class_name)
            throw wendlet::FormError(file, child.line,
                                     "member '" + child.name + "' is a " + std::string(member->class_name) +
                                         ", not a " + child.class_name);
        TComponent* component = member->create(this);
        auto* control = dynamic_cast<TControl*>(component);
        if (control) control->Font = Font;
        for (const auto& property : child.properties)
            if (!member->load(TPropertyReader(property, file, publisher)))
                throw wendlet::FormError(file, property.line,
                                         "unknown property '" + property.name + "' of " + child.class_name);
        if (control) controls_.push_back(control);
    }

    // Designed for a window font 13 pixels high; another height scales the layout,
    // the window's own position included.
    int text_height = TextHeight(Font);
    if (text_height != kDesignTextHeight) {
        Left = MulDiv(Left, text_height, kDesignTextHeight);
        Top = MulDiv(Top, text_height, kDesignTextHeight);
        ClientWidth = MulDiv(ClientWidth, text_height, kDesignTextHeight);
        ClientHeight = MulDiv(ClientHeight, text_height, kDesignTextHeight);
        for (TControl* control : controls_) control->ScaleBy(text_height, kDesignTextHeight);
    }

    CreateWindows();
}
