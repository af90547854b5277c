// The codec component: its properties, and the boundary where a conversion's failures become its event.
#include "NMURL.h"

#include <new>
#include <stdexcept>

namespace {

const char kEncodeOperation[] = "Error during encode";
const char kDecodeOperation[] = "Error during decode";
const char kOutOfMemory[] = "Out of memory";

// Runs one conversion. On failure the handler hears of it and the caller gets
// Source back; a failure of the handler itself, or memory too short even for
// the fallback, the message or the operation's name, passes on to the caller.
template <class Conversion>
Text ConvertOrFallBack(TNMURL* Sender, const TOnErrorEvent& OnError, const char* Operation, const Text& Source,
                       Conversion convert) {
    // Taken first: the fallback must not need memory once memory has run out,
    // and the handler may assign InputString, of which Source is a view.
    Text unchanged = Source;
    Text ErrMsg;
    try {
        return convert(unchanged);
    } catch (const wendlet::DecodeFailure& failure) {
        ErrMsg = failure.message();
    } catch (const std::bad_alloc&) {
        ErrMsg = kOutOfMemory;
    } catch (const std::length_error&) {
        ErrMsg = kOutOfMemory;
    }
    if (OnError) OnError(Sender, Operation, ErrMsg);
    return unchanged;
}

}  // namespace

TNMURL::TNMURL(TComponent* AOwner) : TComponent(AOwner) {}

TNMURL::~TNMURL() = default;

Text TNMURL::EncodeString(const Text& Source) {
    return ConvertOrFallBack(this, FOnError, kEncodeOperation, Source, [](const Text& s) { return wendlet::url_encode(s); });
}

Text TNMURL::DecodeString(const Text& Source) {
    return ConvertOrFallBack(this, FOnError, kDecodeOperation, Source, [](const Text& s) { return wendlet::url_decode(s); });
}
