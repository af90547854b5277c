/*
 * Builds one large text with its expected encoding, then times the program's button and a pair of
 * local edits in alternation. Both timings go through the same steps: empty the fields, start the
 * clock, read it once the texts are set and again once they are painted, then check the contents.
 * The texts are built once and shared by reference, so both sides handle the same bytes.
 */
#include "conversion.h"

#include <stdexcept>
#include <string>

#include "drawn.h"
#include "edition.h"
#include "local_fields.h"

namespace winbench {
namespace {

namespace ids = pilot::main_window;

constexpr std::size_t kInputBytes = std::size_t{1} << 20;

// ASCII, an escaped sign and whole double-byte characters: text that every
// edit keeps byte for byte, and that decodes to itself.
struct Texts {
    std::string input, encoded;
};

// Repeats one short unit and its encoding equally often, so the expected result does not come from
// the codec under test.
Texts MakeTexts() {
    const std::string unit = "a b&" + edition::ChineseInput;
    const std::string encoded_unit = "a+b%26" + std::string(edition::ChineseEncoded);
    // 1 MiB is 1048576 bytes, so only a power of two divides it: a unit of 8 bytes would be
    // repeated 131072 times. Any other length would leave the input short of the stated size.
    if (kInputBytes % unit.size() != 0) throw std::logic_error("the input unit does not divide 1 MiB");
    Texts texts;
    texts.input.reserve(kInputBytes);
    texts.encoded.reserve(kInputBytes / unit.size() * encoded_unit.size());
    for (std::size_t i = 0; i < kInputBytes / unit.size(); ++i) {
        texts.input += unit;
        texts.encoded += encoded_unit;
    }
    return texts;
}

// Keeps only references: the program and the texts must outlive this object.
class ProgramFields {
public:
    ProgramFields(const pilot::Program& program, const Texts& texts) : program_(program), texts_(texts) {
        pilot::SetWindowTextTo(Field(ids::Edit1), texts.input);
        // Reading the text back shows before any timing whether the edit cut or altered it.
        if (pilot::WindowText(Field(ids::Edit1)) != texts.input) throw std::runtime_error("Edit1 changed the input");
    }

    // Empty result fields, so that the click has both texts to set again
    // (the program leaves a field alone that already holds its result).
    void ClearResults() const {
        pilot::SetWindowTextTo(Field(ids::Edit2), "");
        pilot::SetWindowTextTo(Field(ids::Edit3), "");
        // The repaint of the emptied fields has to be over before the clock starts, or the click
        // would be charged for it.
        WaitUntilDrawn(program_.Main(), "the main window");
    }

    // Returns once the program has run the button's handler.
    void Click() const {
        DWORD_PTR answer = 0;
        // Sent rather than posted, so the call returns only after the button has notified its
        // parent and the handler has run. The answer itself is not used.
        if (!SendMessageTimeoutA(Field(ids::btnRun), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 60000, &answer))
            throw std::runtime_error("the program did not finish the click within a minute");
    }

    void WaitUntilShown() const { WaitUntilDrawn(program_.Main(), "the main window"); }

    void CheckResults() const {
        if (pilot::WindowText(Field(ids::Edit2)) != texts_.encoded)
            throw std::runtime_error("Edit2 does not hold the encoded input after the click");
        if (pilot::WindowText(Field(ids::Edit3)) != texts_.input)
            throw std::runtime_error("Edit3 does not hold the decoded input after the click");
    }

private:
    HWND Field(int id) const { return program_.Control(program_.Main(), id); }

    const pilot::Program& program_;
    const Texts& texts_;
};

void TimeClick(const ProgramFields& fields, Phases& phases) {
    fields.ClearResults();
    Stopwatch clock;
    fields.Click();
    // Both readings count from the same start, so the shown time includes the filled time.
    double filled = clock.Milliseconds();
    fields.WaitUntilShown();
    double shown = clock.Milliseconds();
    // Copying the long texts back from the other process takes time of its own, so it waits until
    // both readings are taken.
    fields.CheckResults();
    phases.filled.runs.push_back(filled);
    phases.shown.runs.push_back(shown);
}

void TimeSetOnly(LocalFields& fields, const Texts& texts, Phases& phases) {
    fields.Clear();
    Stopwatch clock;
    fields.Set(texts.encoded, texts.input);
    double filled = clock.Milliseconds();
    // These edits belong to this thread and are painted within the call, so no polling is needed
    // as for the program's fields.
    fields.Paint();
    double shown = clock.Milliseconds();
    fields.Check(texts.encoded, texts.input);
    phases.filled.runs.push_back(filled);
    phases.shown.runs.push_back(shown);
}

}  // namespace

ConversionTimes TimeConversions(const pilot::Program& program, int runs) {
    const Texts texts = MakeTexts();
    const ProgramFields program_fields(program, texts);
    // One window serves all the runs, which keeps its creation out of the timings.
    LocalFields local_fields;
    Phases warm_up;
    TimeClick(program_fields, warm_up);
    TimeSetOnly(local_fields, texts, warm_up);
    ConversionTimes times;
    times.input_bytes = texts.input.size();
    times.encoded_bytes = texts.encoded.size();
    for (int run = 0; run < runs; ++run) {
        // Taking turns spreads a slow spell of the machine over both sides instead of one.
        TimeClick(program_fields, times.click);
        TimeSetOnly(local_fields, texts, times.set_only);
    }
    return times;
}

}  // namespace winbench
