// SPDX-License-Identifier: MIT
// Build tool: writes zorvane-cli's bash completion from its template, with the words
// taken from the program's own table of commands and options.
#include "CompletionScript.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: write-completion-script TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string scriptTemplate{std::istreambuf_iterator<char>(input),
                                     std::istreambuf_iterator<char>()};
    if (!input && !input.eof()) {
        std::cerr << "cannot read " << argv[1] << '\n';
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << zorvane::cli::CompletionScript(scriptTemplate);
    output.close();
    if (!output) {
        std::cerr << "cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
