/*
 * Checks the URL component's two conversions and its error event. A conversion runs when
 * EncodedString or DecodedString is read, working on the input set last; if it fails, the event is
 * raised and the read returns the input unchanged. Recorder receives the events and can run a hook
 * inside the handler, which lets tests change the input or throw in the middle of a read.
 */
#include "NMURL.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace std::string_literals;

namespace {

struct ErrorCall {
    TObject* Sender;
    Text Operation;
    Text ErrMsg;
};

// Stands in for a window: owns the component and records every error event.
class Recorder : public TComponent {
public:
    Recorder() : TComponent(nullptr), url(new TNMURL(this)) {
        url->SetOnError(TOnErrorEvent::Bind<&Recorder::NMURL1Error>(this));
    }

    void NMURL1Error(TObject* Sender, const Text& Operation, const Text& ErrMsg) {
        calls.push_back({Sender, Operation, ErrMsg});
        // Runs after the call is recorded, so a call whose hook throws is still counted.
        if (on_error) on_error();
    }

    TNMURL* url;
    std::vector<ErrorCall> calls;
    std::function<void()> on_error;
};

TEST(NMURL, StartsEmptyAndUnassigned) {
    TNMURL url(nullptr);
    EXPECT_EQ(url.InputString(), "");
    EXPECT_FALSE(url.OnError());
    EXPECT_EQ(url.EncodedString(), "");
    EXPECT_EQ(url.DecodedString(), "");
}

TEST(NMURL, ConvertsTheCurrentInputOnEveryRead) {
    Recorder form;
    // Encoding turns a blank into + and a percent sign into %25, so "1+1%3D2" becomes
    // "1%2B1%253D2", while decoding the same input gives "1 1=2". The s suffix keeps the decoded
    // null byte, which a plain literal would lose.
    const struct {
        Text input, encoded, decoded;
    } cases[] = {
        {"", "", ""},
        {"a b&c", "a+b%26c", "a b&c"},
        {"1+1%3D2", "1%2B1%253D2", "1 1=2"},
        {"%00", "%2500", "\0"s},
        {"\xA4\xA4", "%A4%A4", "\xA4\xA4"},
        {"%A4%A4", "%25A4%25A4", "\xA4\xA4"},
    };
    for (const auto& c : cases) {
        form.url->SetInputString(c.input);
        EXPECT_EQ(form.url->EncodedString(), c.encoded);
        EXPECT_EQ(form.url->DecodedString(), c.decoded);
        EXPECT_EQ(form.url->InputString(), c.input);
    }
    EXPECT_TRUE(form.calls.empty());
}

TEST(NMURL, ReportsEachFailingReadAndFallsBackToTheInput) {
    Recorder form;
    form.url->SetInputString("A%41%zz");
    // The valid %41 before the fault leaves no trace: the result is the whole input, not a partly
    // decoded "AA%zz".
    EXPECT_EQ(form.url->DecodedString(), "A%41%zz");
    EXPECT_EQ(form.url->DecodedString(), "A%41%zz");
    ASSERT_EQ(form.calls.size(), 2u);
    for (const auto& call : form.calls) {
        EXPECT_EQ(call.Sender, form.url);
        EXPECT_EQ(call.Operation, "Error during decode");
        EXPECT_EQ(call.ErrMsg, "'$zz' is not a valid integer value");
    }
    EXPECT_EQ(form.url->EncodedString(), "A%2541%25zz");
    EXPECT_EQ(form.calls.size(), 2u);
}

TEST(NMURL, FailsSilentlyWithoutAHandler) {
    TNMURL url(nullptr);
    url.SetInputString("100%");
    EXPECT_EQ(url.EncodedString(), "100%25");
    EXPECT_EQ(url.DecodedString(), "100%");
}

TEST(NMURL, ReturnsTheInputAsItStoodWhenTheHandlerChangesIt) {
    Recorder form;
    form.on_error = [&] { form.url->SetInputString("changed"); };
    form.url->SetInputString("%");
    // The handler has already replaced the input by the time this returns, yet the result is the
    // "%" the read began with.
    EXPECT_EQ(form.url->DecodedString(), "%");
    EXPECT_EQ(form.url->InputString(), "changed");
}

TEST(NMURL, PassesOnAFailureOfTheHandlerAndStaysUsable) {
    Recorder form;
    form.on_error = [] { throw std::runtime_error("handler failed"); };
    form.url->SetInputString("%zz");
    EXPECT_THROW(form.url->DecodedString(), std::runtime_error);
    form.on_error = nullptr;
    EXPECT_EQ(form.url->DecodedString(), "%zz");
    form.url->SetInputString("%41");
    EXPECT_EQ(form.url->DecodedString(), "A");
    // Two calls: the one whose hook threw and the plain failure after it. Decoding "%41" succeeds
    // and adds none.
    EXPECT_EQ(form.calls.size(), 2u);
}

TEST(NMURL, EncodesEveryByteOfALongInput) {
    TNMURL url(nullptr);
    Text input;
    // Cycles through a letter, a blank and a byte above 0x7F. These encode to "a+%A4", five bytes,
    // so 100000 rounds give 500000.
    for (int i = 0; i < 300000; ++i) input += "a \xA4"[i % 3];
    url.SetInputString(input);
    Text encoded = url.EncodedString();
    EXPECT_EQ(encoded.size(), 100000u * 5);
    EXPECT_EQ(encoded.substr(encoded.size() - 10), "a+%A4a+%A4");
    EXPECT_EQ(url.DecodedString(), input);
}

}  // namespace
