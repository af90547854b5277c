// A picture sized to its content.
#pragma once

#include <string>

#include "Controls.h"

class TImage : public TControl {
public:
    static constexpr std::string_view ClassName = "TImage";
    using TControl::TControl;

    // The icon resource it shows.
    std::string Picture;

    bool LoadProperty(const TPropertyReader& property) override;

protected:
    CreateParams Params() const override;
    void Created() override;

private:
    TIconHandle icon_;
};
