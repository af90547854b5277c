// Builds a form from its description: the form's own settings, then one
// member per child object, scaled to the screen, then the windows.
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "Forms.h"
#include "ScalingRule.h"
#include "forms/FormParser.h"

namespace {

// Parses the description, lets the form publish its members by name, and uses those names to
// create and fill one component per child. Order matters throughout: the form's font gets its
// screen height before children copy it and before it is measured for the layout scale, and the
// windows come last, from final sizes. A name or class that does not match throws a FormError with
// the file and line.
constexpr std::string_view kPlatformClasses[] = {"TLabel", "TEdit", "TBitBtn", "TImage"};

// The resource name is the file name in capitals with dots as underscores, so main.form is looked
// up as MAIN_FORM.
std::string DescriptionText(const std::string& file) {
    std::string name = file;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) throw std::runtime_error("missing form description " + file);
    // The length comes from the resource, as its bytes need not end in a zero.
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
    // Filled before any property is read, because every reader is handed it and the children are
    // found in it.
    TPublisher publisher;
    Publish(publisher);

    for (const auto& property : root.properties)
        if (!LoadProperty(TPropertyReader(property, file, publisher)))
            throw wendlet::FormError(file, property.line,
                                     "unknown property '" + property.name + "' of " + root.class_name);

    Font.SetHeight(scaling_rule::WindowFontHeight(Font.Height(), ScreenPixelsPerInch()));

    for (const auto& child : root.children) {
        const TPublisher::Member* member = publisher.FindMember(child.name);
        if (!member) {
            // The list only picks the wording of the error: a child without a published member
            // fails either way.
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
        // Copied before the child's own properties are read, so that these can override it.
        if (control) control->Font = Font;
        for (const auto& property : child.properties)
            if (!member->load(TPropertyReader(property, file, publisher)))
                throw wendlet::FormError(file, property.line,
                                         "unknown property '" + property.name + "' of " + child.class_name);
        // Components that are not controls are created and loaded too, but get no scaling and no
        // window here.
        if (control) controls_.push_back(control);
    }

    // The window's own position is scaled with the rest of its layout.
    const scaling_rule::TLayoutScale scale(TextHeight(Font));
    if (scale.Changes()) {
        Left = scale(Left);
        Top = scale(Top);
        ClientWidth = scale(ClientWidth);
        ClientHeight = scale(ClientHeight);
        for (TControl* control : controls_) control->ScaleBy(scale);
    }

    CreateWindows();
}
