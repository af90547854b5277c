/*
 * Builds the list of a run's inputs, all texts before all files, and opens one entry of it at a
 * time. Each value is a view of a string in the options, so the options must outlive the list.
 */
#include "named_inputs.h"

#include "message_quoting.h"
#include "text_input.h"

namespace wendlet::cli {

std::vector<NamedInput> named_inputs(const Options& options) {
    std::vector<NamedInput> inputs;
    for (std::size_t k = 0; k < options.texts.size(); ++k) {
        inputs.push_back({NamedInput::Kind::text, options.texts[k], "text " + std::to_string(k + 1)});
    }
    for (const std::string& file : options.files) {
        // A file really called "-" has to be given as "./-", which does not match here.
        if (file == "-") inputs.push_back({NamedInput::Kind::standard_input, {}, "standard input"});
        else inputs.push_back({NamedInput::Kind::file, file, quoted_file_name(file)});
    }
    if (inputs.empty()) inputs.push_back({NamedInput::Kind::standard_input, {}, ""});
    // Alone, standard input's messages need no name to tell them apart, and keep the form they had.
    if (inputs.size() == 1 && inputs[0].kind == NamedInput::Kind::standard_input) inputs[0].name.clear();
    return inputs;
}

std::unique_ptr<Input> open_named_input(const NamedInput& input, std::size_t block_size, int standard_input,
                                        int standard_output) {
    switch (input.kind) {
    case NamedInput::Kind::text:
        return std::make_unique<TextInput>(input.value, input.name, block_size);
    case NamedInput::Kind::file:
        // The view is copied into a string because open_input takes the path as one and passes its
        // c_str() on to be opened.
        return open_input(std::string(input.value), block_size, standard_input, standard_output);
    case NamedInput::Kind::standard_input:
        break;
    }
    return open_input(std::nullopt, block_size, standard_input, standard_output);
}

}  // namespace wendlet::cli
