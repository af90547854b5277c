// TNMURL: holds one input text and yields it URL-encoded and URL-decoded on
// every read. A failed conversion is reported through OnError and yields the
// input unchanged.
#pragma once

#include "../vcl/Classes.h"
#include "../vcl/Method.h"
#include "url_codec.h"

using wendlet::Text;

using TOnErrorEvent = TMethod<void(TObject* Sender, const Text& Operation, const Text& ErrMsg)>;

class TNMURL : public TComponent {
public:
    explicit TNMURL(TComponent* AOwner);
    ~TNMURL() override;

    const Text& InputString() const { return FInputString; }
    void SetInputString(const Text& Value) { FInputString = Value; }

    const TOnErrorEvent& OnError() const { return FOnError; }
    void SetOnError(const TOnErrorEvent& Value) { FOnError = Value; }

    // Computed afresh on every read; nothing is cached.
    Text EncodedString() { return EncodeString(FInputString); }
    Text DecodedString() { return DecodeString(FInputString); }

private:
    Text EncodeString(const Text& Source);
    Text DecodeString(const Text& Source);

    Text FInputString;
    TOnErrorEvent FOnError;
};
