// How a form description sets TNMURL's published members by name.
#pragma once

#include "../vcl/Published.h"
#include "NMURL.h"

template <>
struct TPublishedClass<TNMURL> {
    static constexpr std::string_view Name = "TNMURL";

    static bool Load(TNMURL& component, const TPropertyReader& property) {
        if (property.Name() == "InputString") component.SetInputString(property.Text());
        else if (property.Name() == "OnError") component.SetOnError(property.Handler<TOnErrorEvent>());
        else return false;
        return true;
    }
};
